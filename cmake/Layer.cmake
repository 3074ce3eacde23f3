# One static library per layer folder, sources globbed so that adding a
# class pair needs no CMake edit. Includes are rooted at the project top:
#   #include "platform/core/GameObject.h"
# DIR (or DIRS, for several) names the folder when it differs from the
# layer's name. A folder inside another layer's folder belongs to the layer
# that declares it, which must come first; EXCLUDE leaves out subfolders by
# name as well. DEPENDS lists the layers it may include;
# cmake/CheckLayers.cmake holds every include to it.
function(parkline_layer name)
  cmake_parse_arguments(L "" "DIR" "DIRS;DEPENDS;LIBS;EXCLUDE" ${ARGN})
  if(L_DIR)
    list(APPEND L_DIRS ${L_DIR})
  endif()
  if(NOT L_DIRS)
    set(L_DIRS ${name})
  endif()
  get_property(taken GLOBAL PROPERTY PARKLINE_LAYER_DIRS)
  set(srcs "")
  foreach(d ${L_DIRS})
    foreach(t ${taken})
      string(FIND "${d}/" "${t}/" at)
      if(at EQUAL 0)
        message(FATAL_ERROR "Layer ${name}: ${d} lies in ${t}, declared before it; "
                            "declare the inner layer first")
      endif()
    endforeach()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${CMAKE_SOURCE_DIR}/${d}/*.cpp" "${CMAKE_SOURCE_DIR}/${d}/*.h")
    list(APPEND srcs ${found})
  endforeach()
  # Leave out the folders inside ours that other layers declared.
  foreach(t ${taken})
    foreach(d ${L_DIRS})
      string(FIND "${t}/" "${d}/" at)
      if(at EQUAL 0)
        list(FILTER srcs EXCLUDE REGEX "/${t}/")
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY PARKLINE_LAYER_DIRS ${L_DIRS})
  list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$")
  foreach(ex ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${ex}/")
  endforeach()
  set(has_cpp FALSE)
  foreach(s ${srcs})
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPENDS} ${L_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPENDS} ${L_LIBS})
  endif()
endfunction()

# One test executable per layer folder under tests/, each test a CTest entry.
# ENVIRONMENT sets variables for every test of the folder. The folders in
# PARKLINE_SKIP_TESTS are not built: a pass that leaves out their labels
# (each test carries its folder's) need not compile them.
function(parkline_tests name)
  cmake_parse_arguments(T "" "" "DEPENDS;ENVIRONMENT" ${ARGN})
  if(name IN_LIST PARKLINE_SKIP_TESTS)
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${T_DEPENDS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    PARKLINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PARKLINE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(props LABELS ${name})
  if(T_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES ${props})
endfunction()
