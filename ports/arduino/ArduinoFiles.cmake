# SPDX-FileCopyrightText: 2026 The tovix authors
# SPDX-License-Identifier: MIT
# The Arduino library's files, written once: each file's place under tovix/ in
# the zip, then its source in the tree (relative to the project). The zip also
# holds library.properties and library.json (PlatformIO's), made from their .in files.
set(TOVIX_ARDUINO_FILES
  README.md                                     ports/arduino/README.md
  keywords.txt                                  ports/arduino/keywords.txt
  LICENSE                                       LICENSE
  src/tovix.h                                   tovix/tovix.h
  src/tovix.c                                   tovix/tovix.c
  src/tovix_text.h                              tovix/tovix_text.h
  src/tovix_text.c                              tovix/tovix_text.c
  src/tovix_regs.h                              tovix/tovix_regs.h
  src/tovix_api.h                               tovix/tovix_api.h
  src/tovix_plfm_types.h                        ports/arduino/tovix_plfm_types.h
  src/tovix_arduino.h                           ports/arduino/tovix_arduino.h
  src/tovix_arduino.cpp                         ports/arduino/tovix_arduino.cpp
  src/Tovix.cpp                                 ports/arduino/Tovix.cpp
  examples/TovixDisplay/TovixDisplay.ino        ports/arduino/examples/TovixDisplay/TovixDisplay.ino
  examples/TovixKeys/TovixKeys.ino              ports/arduino/examples/TovixKeys/TovixKeys.ino
  examples/TovixDisplayC/TovixDisplayC.ino      ports/arduino/examples/TovixDisplayC/TovixDisplayC.ino)

# The maintainer that library.properties names (the build's TOVIX_MAINTAINER can say another).
set(TOVIX_ARDUINO_MAINTAINER "The tovix authors <tovix-maintainers@users.noreply.github.com>")
