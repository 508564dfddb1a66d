# Fails when a file of FOLDER includes a header of a project folder it may not use: each folder
# includes only itself and the folders below it (ALLOWED). Run by the build (brx_folder), so that a
# backward include stops the build with the file and the line named.
#   cmake -DROOT=… -DFOLDER=run -DALLOWED="core;progress" -DSTAMP=… -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
set(BRX_FOLDERS core progress devaids run combat actors menu services scenes app platform)
file(GLOB_RECURSE files "${ROOT}/${FOLDER}/*.h" "${ROOT}/${FOLDER}/*.cpp")
set(problems "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" top "${line}")
    if(top STREQUAL line OR NOT top IN_LIST BRX_FOLDERS)
      continue()
    endif()
    if(NOT top STREQUAL FOLDER AND NOT top IN_LIST ALLOWED)
      file(RELATIVE_PATH shown "${ROOT}" "${file}")
      string(STRIP "${line}" line)
      string(APPEND problems "  ${shown}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(problems)
  string(REPLACE ";" "/, " allowed "${ALLOWED}")
  message(FATAL_ERROR "${FOLDER}/ may include only its own headers and those of ${allowed}/; "
                      "a call upward goes through an interface declared below (see the README's layout):\n${problems}")
endif()
file(WRITE "${STAMP}" "")
