# Warnings for our own targets only; third-party code keeps its own flags.
# GCC 12 reports std::string concatenation as overlapping memcpy under
# -Wrestrict (a known false positive of its inliner), so that one is off.
function(varnelo_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<OR:$<CXX_COMPILER_ID:GNU>,$<CXX_COMPILER_ID:Clang>>:-Wall -Wextra>
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    $<$<CXX_COMPILER_ID:MSVC>:/W4 /utf-8>)
endfunction()
