# Shared build settings: libpq, warnings and the Shift_JIS execution charset.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)

# Every literal of the programs and their tests is stored as Shift_JIS bytes.
function(kelm_cp932 target)
  target_compile_options(${target} PRIVATE -fexec-charset=CP932)
endfunction()

function(kelm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
