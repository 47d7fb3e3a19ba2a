# The ThreadSanitizer build (make test-tsan) builds everything with -fsanitize=thread but the
# files with target_clones fast paths: their clones are chosen by a resolver that runs while
# the program is loaded, before the sanitizer's runtime has started, and an instrumented
# resolver crashes there. Those files are found by their text, in every folder that builds.
function(zixa_folders_below dir out)
  set(all ${dir})
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subs)
    zixa_folders_below(${sub} more)
    list(APPEND all ${more})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

if(ZIXA_TSAN)
  zixa_folders_below(${CMAKE_SOURCE_DIR} zixa_folders)
  file(GLOB_RECURSE zixa_tsan_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
  foreach(source IN LISTS zixa_tsan_sources)
    file(STRINGS ${source} clones REGEX "target_clones")
    if(clones)
      message(STATUS "Built without ThreadSanitizer (target_clones): ${source}")
      set_source_files_properties(${source} DIRECTORY ${zixa_folders} PROPERTIES COMPILE_OPTIONS -fno-sanitize=thread)
    endif()
  endforeach()
endif()
