# Installs the build tree BUILD into a fresh folder OUT (MODE install), or packs it there with
# CPack (MODE package).
file(REMOVE_RECURSE ${OUT})
if(MODE STREQUAL "install")
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${OUT} RESULT_VARIABLE failed)
else()
  execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${OUT}
    RESULT_VARIABLE failed)
endif()
if(failed)
  message(FATAL_ERROR "${MODE} into ${OUT} failed: ${failed}")
endif()
