# Update signatures: minisign's Ed25519 and BLAKE2b through libsodium.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(trevanquil_core PUBLIC PkgConfig::SODIUM)
