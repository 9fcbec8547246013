# Runs GENERATOR with PYTHON into OUT and fails unless OUT equals SCREEN byte for byte.
execute_process(COMMAND ${PYTHON} ${GENERATOR} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCREEN} ${OUT} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${SCREEN} differs from what ${GENERATOR} writes: edit the generator and run it")
endif()
