# The library units and the one library they are shipped as.
#
# Inside the build each unit is a static library of its own, Vorlane::<unit>,
# which the unit tests and benchmarks link: they reach into engine internals
# and measure the code without a call through the dynamic linker. What is
# installed is libvorlane, all four units in one file, as a shared library
# (libvorlane.so.0) and as a static archive (libvorlane.a); the programs in
# app/ and examples/ link the shared one (Vorlane::vorlane), as users' programs
# do.

# vorlane_library(<short name> SOURCES ... [DEPENDS ...]): one library unit,
# Vorlane::<short name>, with the project's warnings and the public headers
# of include/vorlane on its interface.
function(vorlane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(target vorlane_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  add_library(Vorlane::${name} ALIAS ${target})
  # Position-independent, since the same objects make up the shared library.
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/include)
  vorlane_warnings(${target})
  if(ARG_DEPENDS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY VORLANE_UNITS ${target})
endfunction()

# vorlane_shipped_libraries(): libvorlane from the objects of every unit
# declared so far, shared and static, installed with the CMake package's
# targets Vorlane::vorlane and Vorlane::vorlane_static.
function(vorlane_shipped_libraries)
  get_property(units GLOBAL PROPERTY VORLANE_UNITS)
  set(objects "")
  foreach(unit IN LISTS units)
    list(APPEND objects $<TARGET_OBJECTS:${unit}>)
  endforeach()

  add_library(vorlane_shared SHARED ${objects})
  add_library(vorlane_static STATIC ${objects})
  add_library(Vorlane::vorlane ALIAS vorlane_shared)
  # The file name's number is the ABI's: it changes when a release breaks
  # programs built against the one before.
  set_target_properties(vorlane_shared PROPERTIES OUTPUT_NAME vorlane EXPORT_NAME vorlane
                                                 VERSION ${PROJECT_VERSION} SOVERSION 0)
  set_target_properties(vorlane_static PROPERTIES OUTPUT_NAME vorlane EXPORT_NAME vorlane_static)
  foreach(target vorlane_shared vorlane_static)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_include_directories(${target} PUBLIC
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  endforeach()
  # Every symbol the library needs must come from the libraries it names, so
  # that the package's dependencies are complete. The sanitizers leave their
  # run time to the program, so there the check would fail for no fault.
  if(NOT VORLANE_SANITIZE AND NOT VORLANE_SANITIZE_THREAD AND NOT VORLANE_FUZZ)
    target_link_options(vorlane_shared PRIVATE LINKER:--no-undefined)
  endif()
  install(TARGETS vorlane_shared vorlane_static EXPORT VorlaneTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

# vorlane_install_program(<target>): installs a program into the prefix's
# bin folder. It finds libvorlane through the loader's own search where the
# library folder is one the loader searches anyway (/usr for the packages,
# where Debian allows no run path), elsewhere through a run path relative to
# itself, so that a copied or moved prefix keeps working.
function(vorlane_install_program target)
  set(rpath "")
  if(NOT CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
    file(RELATIVE_PATH to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
    set(rpath "$ORIGIN/${to_lib}")
  endif()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
