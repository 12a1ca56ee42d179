# One warning policy for every target of the project.
function(quillrest_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(QUILLREST_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
