# Tests that need the throwaway PostgreSQL cluster started by tests/harness.
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(KELM_CLUSTER_DIR ${CMAKE_BINARY_DIR}/test-cluster)
set(KELM_WITH_CLUSTER ${CMAKE_SOURCE_DIR}/tests/harness/with-cluster.sh ${KELM_CLUSTER_DIR})

# kelm_add_server_test(NAME n COMMAND cmd args... [ENVIRONMENT k=v...] [TIMEOUT s])
# The command runs with PGHOST, PGPORT, PGUSER, PGDATABASE and the KELM_TEST_*
# variables of the cluster in its environment.
function(kelm_add_server_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;WORKING_DIRECTORY" "COMMAND;ENVIRONMENT" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${KELM_WITH_CLUSTER} ${T_COMMAND}
           WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED kelm_cluster
                       TIMEOUT ${T_TIMEOUT})
  if(T_ENVIRONMENT)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
endfunction()
