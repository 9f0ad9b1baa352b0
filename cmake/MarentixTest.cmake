# marentix_add_test(<name> SOURCES <files...> [UI] [LIBS <libs...>] [TIMEOUT <s>])
#
# One Qt Test executable per topic. Every test runs offscreen, in a fixed time
# zone with daylight saving, with a program folder, a settings folder and a
# runtime folder of its own below the build tree, so no test touches the
# user's real files and no two tests share state.
set(MARENTIX_TEST_ROOT "${CMAKE_BINARY_DIR}/test-homes")

function(marentix_add_test name)
    cmake_parse_arguments(T "UI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE marentix_core Qt6::Test marentix_test_support ${T_LIBS})
    if(T_UI)
        target_link_libraries(${name} PRIVATE marentix_ui)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set(home "${MARENTIX_TEST_ROOT}/${name}")
    file(MAKE_DIRECTORY "${home}/program" "${home}/config" "${home}/data" "${home}/cache" "${home}/runtime")
    file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Rome;LC_ALL=C.UTF-8;MARENTIX_HOME=${home}/program;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/runtime;MARENTIX_SOURCE_DIR=${PROJECT_SOURCE_DIR};MARENTIX_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
