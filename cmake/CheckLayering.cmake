# Layering rules: the engine and the formulas are plain C++; nothing below the editing layer uses window
# classes; the report sits on the results; the formulas stand alone between the report and the editing
# layers; the update client sits on the settings and serves the program and the command line alike.
set(failures "")

# The sources of the given layers.
function(layer_sources out)
  set(files "")
  foreach(layer IN LISTS ARGN)
    file(GLOB_RECURSE layer_files "${SOURCE_DIR}/src/${layer}/*.h" "${SOURCE_DIR}/src/${layer}/*.cpp")
    list(APPEND files ${layer_files})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Every line of `files` that matches `regex` is a failure, reported with `what`.
function(forbid files regex what)
  foreach(f IN LISTS files)
    file(STRINGS "${f}" hits REGEX "${regex}")
    if(hits)
      string(APPEND failures "${f}: ${what}: ${hits}\n")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(include "^[ \t]*#[ \t]*include[ \t]*")

foreach(layer engine formulas)
  layer_sources(plain_files ${layer})
  forbid("${plain_files}" "${include}<Q" "Qt header in the ${layer}")
endforeach()

layer_sources(formulas_files formulas)
forbid("${formulas_files}" "${include}\"(engine|settings|files|results|report|editing|shell)/" "the formulas use another layer")

layer_sources(network_files network)
forbid("${network_files}" "${include}\"(files|results|report|formulas|editing|shell)/" "the update client uses a layer above it")
layer_sources(under_network engine settings)
forbid("${under_network}" "${include}\"network/" "the update client used below its layer")

# The trend-log reader uses only the engine; nothing below the results uses it.
layer_sources(measurements_files measurements)
forbid("${measurements_files}" "${include}\"(settings|network|files|results|report|formulas|editing|shell)/"
  "the trend-log reader uses a layer other than the engine")
layer_sources(under_measurements engine settings network files)
forbid("${under_measurements}" "${include}\"measurements/" "the trend-log reader used below its layer")

# The report sits on the results: it uses them and everything below; nothing below uses it.
layer_sources(under_report engine settings network files results)
forbid("${under_report}" "${include}\"report/" "the report used below its layer")

layer_sources(headless_files engine settings network files measurements results report)
forbid("${headless_files}"
  "${include}<(QtWidgets/)?(QtWidgets|QWidget|QApplication|QMainWindow|QMessageBox|Q[A-Za-z]*Dialog|QPrintPreviewDialog)>"
  "window header below the editing layer")
forbid("${headless_files}" "${include}\"formulas/" "the formulas used below their layer")

if(failures)
  message(FATAL_ERROR "Layering check failed:\n${failures}")
endif()
message(STATUS "Layering check passed (${CMAKE_CURRENT_LIST_FILE})")
