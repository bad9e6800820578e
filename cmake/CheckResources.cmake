# Run after the game is linked: every file the game reads from its resource folder must be there
# (the game's target brings the sounds, fonts and data it reads; a target that stops bringing one
# fails the build here instead of playing silent or without text).
#   cmake -DRESOURCE_DIR=dir -DFILES="Sounds/click.wav;Fonts/Default.ttf;..." -P CheckResources.cmake
set(missing "")
foreach(f ${FILES})
  if(NOT EXISTS "${RESOURCE_DIR}/${f}")
    list(APPEND missing "${f}")
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " text)
  message(FATAL_ERROR "The game's resource folder ${RESOURCE_DIR} lacks: ${text}")
endif()
list(LENGTH FILES count)
message(STATUS "Resource folder complete (${count} files)")
