# The updater tests serve packs from the download tests' server and build them with the
# archive tests' fixture maker.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_sources(test_${area} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/http/local_server.cpp
                                    ${CMAKE_CURRENT_SOURCE_DIR}/zip/zip_fixtures.cpp)
target_link_libraries(test_${area} PRIVATE PkgConfig::HTTPLIB)
