# Every target of ours compiles with the same strict warnings; KURVEX_WERROR turns them into errors.
function(kurvex_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
    # GCC 12 reports std::string copies at -O3 as overlapping memcpy (a known false positive)
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  if(KURVEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
