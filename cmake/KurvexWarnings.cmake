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

# Strings become QString and QUrl on purpose only (through the one converter of src/platform), never
# by an implicit conversion from char* or QString: every Qt target of ours takes these definitions.
function(kurvex_use_qt_definitions target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING)
endfunction()

# Gives the users of a library the headers of its own folder of src/ and nothing else, so that an
# include of a layer the library does not link fails to compile. The include root is a folder of the
# build tree holding one link named after the folder (build/include/kurvex_engine/engine -> src/engine),
# so sources keep writing #include "engine/Checker.h". folder may be nested: platform/qt.
function(kurvex_export_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
