# The download benchmark serves its file with cpp-httplib on 127.0.0.1.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${bench_name} PRIVATE PkgConfig::HTTPLIB)
