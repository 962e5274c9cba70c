# Writes the SHA-256 sums of files that lie in one folder, in the form
# `sha256sum -c` reads (the sum, two spaces, the bare name), one line each in
# the order given, into a file in that same folder:
#   cmake -DOUT=<folder>/<sums file> -DFILES=<name>;<name>... -P sha256sums.cmake
get_filename_component(folder "${OUT}" DIRECTORY)
set(lines "")
foreach(name IN LISTS FILES)
  file(SHA256 "${folder}/${name}" sum)
  string(APPEND lines "${sum}  ${name}\n")
endforeach()
file(WRITE "${OUT}" "${lines}")
