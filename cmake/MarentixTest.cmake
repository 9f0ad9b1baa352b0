# marentix_add_test(<name> SOURCES <files...> [UI] [LIBS <libs...>] [TIMEOUT <s>]
#                   [CUT_SEEDS <seeds...>])
#
# One Qt Test class per topic, one ctest entry per class. Every test runs
# offscreen, in a fixed time zone with daylight saving, with a program
# folder, a settings folder and a runtime folder of its own below the build
# tree, so no test touches the user's real files and no two tests share
# state.
#
# CUT_SEEDS runs the test once more for each seed, as <name>_cuts_<seed>,
# with the simulated phone's output cut at random byte boundaries from that
# seed wherever the test has it sent at once (MARENTIX_PHONE_CUTS,
# tests/phonesim/phone.h): for tests whose meaning must not depend on how
# the phone's bytes are cut into reads.
#
# <name> is also an interface target holding what the test needs beyond the
# defaults: `target_include_directories(<name> INTERFACE ...)` and
# `add_dependencies(<name> ...)` work on it in both build modes below.
#
# Test programs. Compiling Qt Test and the program's headers costs several
# seconds per file, more than most tests' own code, and every program adds
# a moc run and a link. So by default (MARENTIX_UNITY_BUILD) the tests of
# one topic (a folder below tests/, with its sub-folders) are built into one
# program per kind, without windows and with (tests/tests_sms,
# tests/tests_sms_ui): their files are compiled several at a time in one
# unit, each wrapped in a namespace of its own (tst_x_unit), behind one
# header that includes, once, everything the topic's tests include. The
# program picks the test to run by the name it was started with: each
# test's build folder holds a link named after the test
# (tests/sms/composer/tst_frm_sms -> ../../tests_sms_ui), so ctest, the
# tests that start other tests and a developer all run a test as before.
# `<program> <test> [Qt Test options]` works too; without a test name the
# program lists its tests.
#
# What a test file must keep in mind for this: it is read inside a
# namespace, so it declares nothing that must live at global scope
# (Q_DECLARE_METATYPE is not needed with Qt 6; QCOMPARE finds a toString()
# declared next to the type), and it includes every header it uses at its
# top. With MARENTIX_UNITY_BUILD off every test is a program of its own,
# built from its files alone.
set(MARENTIX_TEST_ROOT "${CMAKE_BINARY_DIR}/test-homes")
set(MARENTIX_TEST_PRELUDE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/TestPrelude.cmake")
# How many test files one compiler run reads: more saves reading the
# headers again, fewer keeps both cores busy to the end and the compiler's
# memory small (16 builds the tests fastest on two cores).
set(MARENTIX_TESTS_PER_UNIT 16 CACHE STRING "Test files compiled together in one unit")

function(marentix_add_test name)
    cmake_parse_arguments(T "UI" "TIMEOUT" "SOURCES;LIBS;CUT_SEEDS" ${ARGN})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE marentix_core Qt6::Test ${T_LIBS})
    if(T_UI)
        target_link_libraries(${name} INTERFACE marentix_ui)
    endif()

    set(main_source "")
    set(other_sources "")
    foreach(source ${T_SOURCES})
        get_filename_component(path "${source}" ABSOLUTE)
        get_filename_component(file_name "${source}" NAME)
        if(file_name STREQUAL "${name}.cpp")
            set(main_source "${path}")
        elseif(source MATCHES "\\.cpp$")
            list(APPEND other_sources "${path}")
        endif()
    endforeach()
    if(NOT main_source)
        message(FATAL_ERROR "marentix_add_test(${name}): no source named ${name}.cpp")
    endif()

    if(MARENTIX_UNITY_BUILD)
        # tests/sms/composer/tst_x (with windows) goes into tests/tests_sms_ui.
        file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
        string(REGEX REPLACE "/.*" "" topic "${folder}")
        set(program tests_${topic})
        if(T_UI)
            string(APPEND program "_ui")
        endif()
        get_property(programs GLOBAL PROPERTY MARENTIX_TEST_PROGRAMS)
        if(NOT programs)
            cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}/tests" CALL marentix_add_test_programs)
        endif()
        if(NOT program IN_LIST programs)
            set_property(GLOBAL APPEND PROPERTY MARENTIX_TEST_PROGRAMS ${program})
        endif()
        set_property(GLOBAL APPEND PROPERTY MARENTIX_${program}_TESTS ${name})
        set_property(GLOBAL APPEND PROPERTY MARENTIX_${program}_SOURCES "${main_source}")
        set_property(GLOBAL APPEND PROPERTY MARENTIX_${program}_FOLDERS "${CMAKE_CURRENT_BINARY_DIR}")
        set_property(GLOBAL APPEND PROPERTY MARENTIX_${program}_OTHER_SOURCES ${other_sources})
        set_property(GLOBAL APPEND PROPERTY MARENTIX_${program}_LIBS ${T_LIBS})
        set(command "${CMAKE_CURRENT_BINARY_DIR}/${name}")
    else()
        set(program ${name}_program)
        # A link left by a build with MARENTIX_UNITY_BUILD on.
        if(IS_SYMLINK "${CMAKE_CURRENT_BINARY_DIR}/${name}")
            file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${name}")
        endif()
        add_executable(${program} "${main_source}" ${other_sources})
        set_target_properties(${program} PROPERTIES OUTPUT_NAME ${name})
        target_link_libraries(${program} PRIVATE ${name} ${T_LIBS} marentix_test_support)
        set(command ${program})
    endif()

    set_property(GLOBAL PROPERTY MARENTIX_PROGRAM_OF_${name} ${program})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    _marentix_register_test(${name} "${command}" ${T_TIMEOUT} "")
    foreach(seed ${T_CUT_SEEDS})
        _marentix_register_test(${name}_cuts_${seed} "${command}" ${T_TIMEOUT} "MARENTIX_PHONE_CUTS=${seed}")
    endforeach()
endfunction()

# One ctest entry running `command`, in a home of its own below the build
# tree, with `extra_environment` (a list) beside the common one.
function(_marentix_register_test name command timeout extra_environment)
    add_test(NAME ${name} COMMAND ${command})
    set(home "${MARENTIX_TEST_ROOT}/${name}")
    file(MAKE_DIRECTORY "${home}/program" "${home}/config" "${home}/data" "${home}/cache" "${home}/runtime")
    file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    # Qt Test's own limit on a test function is the test's time-out as well.
    # Its watchdog may miss the step from one data row to the next (it is
    # woken, but the next row has begun before it looks), and then counts
    # its 300 s over several rows: a test of long rows on a busy machine was
    # stopped in a row only seconds old. Left at its default it stops a
    # test before ctest does only by such a miscount.
    set(environment "QTEST_FUNCTION_TIMEOUT=${timeout}000;QT_QPA_PLATFORM=offscreen;TZ=Europe/Rome;LC_ALL=C.UTF-8;MARENTIX_HOME=${home}/program;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/runtime;MARENTIX_SOURCE_DIR=${PROJECT_SOURCE_DIR};MARENTIX_BINARY_DIR=${PROJECT_BINARY_DIR}")
    list(APPEND environment ${extra_environment})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "${environment}")
endfunction()

# marentix_test_programs(<var> <tests...>): the programs that hold the
# tests, for a test that runs other tests.
function(marentix_test_programs var)
    set(programs "")
    foreach(test ${ARGN})
        get_property(program GLOBAL PROPERTY MARENTIX_PROGRAM_OF_${test})
        if(NOT program)
            message(FATAL_ERROR "marentix_test_programs: ${test} is not a test defined before")
        endif()
        list(APPEND programs ${program})
    endforeach()
    set(${var} ${programs} PARENT_SCOPE)
endfunction()

# Run at the end of tests/CMakeLists.txt: one program for each topic's
# tests without windows, one for those with.
function(marentix_add_test_programs)
    get_property(programs GLOBAL PROPERTY MARENTIX_TEST_PROGRAMS)
    foreach(program ${programs})
        foreach(part TESTS SOURCES FOLDERS OTHER_SOURCES LIBS)
            get_property(${part} GLOBAL PROPERTY MARENTIX_${program}_${part})
        endforeach()
        list(REMOVE_DUPLICATES OTHER_SOURCES)
        list(REMOVE_DUPLICATES LIBS)
        _marentix_test_program(${program} "${TESTS}" "${SOURCES}" "${FOLDERS}" "${OTHER_SOURCES}" "${LIBS}")
    endforeach()
endfunction()

function(_marentix_test_program program tests sources folders other_sources libs)
    set(generated "${CMAKE_CURRENT_BINARY_DIR}/${program}_units")

    # The headers every file includes, once, at global scope, listed again
    # whenever a test file changes.
    set(prelude "${generated}/prelude.h")
    string(JOIN "|" source_list ${sources})
    add_custom_command(OUTPUT "${prelude}"
        COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${prelude}" "-DPROGRAM=${program}" "-DSOURCES=${source_list}"
                -P "${MARENTIX_TEST_PRELUDE_SCRIPT}"
        DEPENDS ${sources} "${MARENTIX_TEST_PRELUDE_SCRIPT}"
        COMMENT "Listing the headers of ${program}'s tests"
        VERBATIM)

    # The units, a few test files each, and the moc output each file includes.
    set(unit_sources "")
    set(moc_outputs "")
    set(declarations "")
    set(entries "")
    set(unit "")
    set(in_unit 0)
    set(unit_number 0)
    list(LENGTH tests count)
    math(EXPR last "${count} - 1")
    foreach(test source folder IN ZIP_LISTS tests sources folders)
        if(in_unit EQUAL 0)
            math(EXPR unit_number "${unit_number} + 1")
            set(unit "// Generated by cmake/MarentixTest.cmake.\n#include \"prelude.h\"\n")
        endif()
        string(APPEND unit "\nnamespace ${test}_unit {\n#include \"${source}\"\n} // namespace ${test}_unit\n")
        math(EXPR in_unit "${in_unit} + 1")
        list(FIND tests ${test} index)
        if(in_unit EQUAL MARENTIX_TESTS_PER_UNIT OR index EQUAL last)
            file(CONFIGURE OUTPUT "${generated}/unit_${unit_number}.cpp" CONTENT "${unit}" @ONLY)
            list(APPEND unit_sources "${generated}/unit_${unit_number}.cpp")
            set(in_unit 0)
        endif()

        file(READ "${source}" text)
        if(text MATCHES "#include \"([^\"]+\\.moc)\"")
            set(moc "${generated}/${CMAKE_MATCH_1}")
            # moc reads the test file alone, with the program's definitions
            # but none of its include folders: following every header costs
            # ten times as long and changes nothing in a test class.
            set(definitions "$<TARGET_PROPERTY:${program},COMPILE_DEFINITIONS>")
            add_custom_command(OUTPUT "${moc}"
                COMMAND Qt6::moc "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>" -o "${moc}" "${source}"
                DEPENDS "${source}" Qt6::moc
                COMMENT "Running moc on ${test}.cpp"
                COMMAND_EXPAND_LISTS VERBATIM)
            list(APPEND moc_outputs "${moc}")
        endif()

        string(APPEND declarations "namespace ${test}_unit { int main(int argc, char *argv[]); }\n")
        string(APPEND entries "        {\"${test}\", &${test}_unit::main},\n")
        file(RELATIVE_PATH link_target "${folder}" "${CMAKE_CURRENT_BINARY_DIR}/${program}")
        file(CREATE_LINK "${link_target}" "${folder}/${test}" SYMBOLIC)
    endforeach()

    file(CONFIGURE OUTPUT "${generated}/main.cpp" CONTENT
"// Generated by cmake/MarentixTest.cmake: the test programs of ${program}.
#include \"test_programs.h\"

${declarations}
int main(int argc, char *argv[])
{
    static const TestSupport::TestProgram programs[] = {
${entries}    };
    return TestSupport::runTestProgram(argc, argv, programs, int(sizeof programs / sizeof *programs));
}
" @ONLY)

    add_executable(${program} "${generated}/main.cpp" ${unit_sources} "${prelude}" ${moc_outputs} ${other_sources})
    set_target_properties(${program} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    set_source_files_properties("${prelude}" ${moc_outputs} PROPERTIES HEADER_FILE_ONLY ON)
    target_include_directories(${program} PRIVATE "${generated}")
    # A unit is one file to the compiler: a test class whose member has a
    # type of its file's anonymous namespace is fine there, as in a file alone
    # (GCC's warning; Clang has none such).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${program} PRIVATE -Wno-subobject-linkage)
    endif()
    # The libraries also directly: an object library's objects reach only a
    # program that links it itself.
    target_link_libraries(${program} PRIVATE ${tests} ${libs} marentix_test_support)
endfunction()
