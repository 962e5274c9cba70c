# Warnings for our own targets only; third-party code keeps its own flags.
# GCC 12 reports std::string concatenation as overlapping memcpy under
# -Wrestrict (a known false positive of its inliner), so that one is off.
# VARNELO_WERROR makes every warning an error. The test command turns it on;
# it stays off by default so that a newer compiler's new warnings do not stop
# a user's build.
option(VARNELO_WERROR "Treat warnings in our own targets as errors" OFF)
function(varnelo_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<OR:$<CXX_COMPILER_ID:GNU>,$<CXX_COMPILER_ID:Clang>>:-Wall -Wextra>
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    $<$<CXX_COMPILER_ID:MSVC>:/W4 /utf-8>)
  if(VARNELO_WERROR)
    target_compile_options(${target} PRIVATE
      $<$<OR:$<CXX_COMPILER_ID:GNU>,$<CXX_COMPILER_ID:Clang>>:-Werror>
      $<$<CXX_COMPILER_ID:MSVC>:/WX>)
  endif()
endfunction()
