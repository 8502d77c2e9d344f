# vorlane_library(<short name> SOURCES ...): one library unit, exported as
# Vorlane::<short name>, with the project's warnings and the public headers of
# include/vorlane on its interface.
function(vorlane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(target vorlane_${name})
  add_library(${target} ${ARG_SOURCES})
  add_library(Vorlane::${name} ALIAS ${target})
  # As shared libraries the units find each other beside themselves, wherever
  # the prefix is.
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME vorlane_${name}
                                             POSITION_INDEPENDENT_CODE ON
                                             INSTALL_RPATH "$ORIGIN")
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  vorlane_warnings(${target})
  if(ARG_DEPENDS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  endif()
  install(TARGETS ${target} EXPORT VorlaneTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

function(vorlane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion-null)
endfunction()
