include(Arguments)

# billiards_plugin(<target> SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY dir]
#                  [METADATA <file.json> GENERATOR <tool> [GENERATOR_ARGS ...]])
# A control library: a Qt plugin implementing platform::IComponentFactory
# (platform/components/IComponentFactory.h). It lands in build/plugins, the
# folder the component registry searches beside build/bin, unless
# OUTPUT_DIRECTORY says otherwise (tests keep their plugins apart). The
# plugins of build/plugins are installed into the installed plugin folder
# (cmake/InstallLayout.cmake); those kept apart are not.
#
# METADATA: the JSON that Q_PLUGIN_METADATA(... FILE "<file.json>") names is
# written at build time by the host program GENERATOR (run as
# `<tool> [GENERATOR_ARGS...] <output>`), which takes the identity from the
# control's own header, so that the class ids and versions have one
# definition. moc finds the file on the plugin's include path.
#
# Only the Qt plugin entry points are exported (cmake/PluginExports.map): the
# plugin's own code is compiled with hidden symbols and everything else it
# links in from the static libraries stays inside, so two plugins (or a
# plugin and its host) never bind to each other's copies of the project's
# code.
function(billiards_plugin name)
  cmake_parse_arguments(P "" "OUTPUT_DIRECTORY;METADATA;GENERATOR" "SOURCES;LIBS;GENERATOR_ARGS"
                        ${ARGN})
  billiards_check_arguments(billiards_plugin P REQUIRED SOURCES)
  if(DEFINED P_METADATA AND NOT DEFINED P_GENERATOR)
    message(FATAL_ERROR "billiards_plugin(${name}): METADATA needs a GENERATOR")
  endif()
  if(NOT DEFINED P_METADATA AND (DEFINED P_GENERATOR OR DEFINED P_GENERATOR_ARGS))
    message(FATAL_ERROR "billiards_plugin(${name}): GENERATOR without METADATA")
  endif()
  add_library(${name} MODULE ${P_SOURCES})
  if(NOT P_OUTPUT_DIRECTORY)
    set(P_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins)
    install(TARGETS ${name} LIBRARY DESTINATION ${BILLIARDS_INSTALL_PLUGINDIR})
  endif()
  target_link_libraries(${name} PRIVATE billiards_options Qt6::Widgets ${P_LIBS})
  set(exports ${PROJECT_SOURCE_DIR}/cmake/PluginExports.map)
  target_link_options(${name} PRIVATE LINKER:--exclude-libs,ALL LINKER:--version-script=${exports})
  set_target_properties(${name} PROPERTIES
    AUTOMOC ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${exports}
    LIBRARY_OUTPUT_DIRECTORY ${P_OUTPUT_DIRECTORY})

  if(DEFINED P_METADATA)
    set(meta_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_metadata)
    set(meta ${meta_dir}/${P_METADATA})
    add_custom_command(OUTPUT ${meta}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${meta_dir}
      COMMAND ${P_GENERATOR} ${P_GENERATOR_ARGS} ${meta}
      DEPENDS ${P_GENERATOR}
      COMMENT "Writing the metadata of ${name}"
      VERBATIM)
    target_sources(${name} PRIVATE ${meta})
    target_include_directories(${name} PRIVATE ${meta_dir})
    # moc reads the file: it must exist before moc runs, and moc runs again
    # when it changes.
    set_property(TARGET ${name} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${meta})
  endif()
endfunction()
