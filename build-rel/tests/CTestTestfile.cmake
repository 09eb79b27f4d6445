# CMake generated Testfile for 
# Source directory: /work/wt/s3-errors-game/tests
# Build directory: /work/wt/s3-errors-game/build-rel/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/s3-errors-game/build-rel/tests/slingshot_ecs_tests[1]_include.cmake")
include("/work/wt/s3-errors-game/build-rel/tests/slingshot_engine_tests[1]_include.cmake")
include("/work/wt/s3-errors-game/build-rel/tests/slingshot_game_tests[1]_include.cmake")
include("/work/wt/s3-errors-game/build-rel/tests/slingshot_scenario_tests[1]_include.cmake")
add_test([=[layering]=] "/work/wt/s3-errors-game/scripts/check-layering")
set_tests_properties([=[layering]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/s3-errors-game/tests/CMakeLists.txt;27;add_test;/work/wt/s3-errors-game/tests/CMakeLists.txt;0;")
add_test([=[layering_check_refuses_upward_includes]=] "/work/wt/s3-errors-game/tests/layering/check-layering-test.sh")
set_tests_properties([=[layering_check_refuses_upward_includes]=] PROPERTIES  TIMEOUT "120" _BACKTRACE_TRIPLES "/work/wt/s3-errors-game/tests/CMakeLists.txt;28;add_test;/work/wt/s3-errors-game/tests/CMakeLists.txt;0;")
add_test([=[save_peer_compile]=] "/usr/bin/mcs" "-nologo" "-warnaserror" "-out:/work/wt/s3-errors-game/build-rel/tests/peer/SavePeer.exe" "/work/wt/s3-errors-game/tests/peer/SavePeer.cs")
set_tests_properties([=[save_peer_compile]=] PROPERTIES  FIXTURES_SETUP "save_peer" TIMEOUT "120" _BACKTRACE_TRIPLES "/work/wt/s3-errors-game/tests/CMakeLists.txt;43;add_test;/work/wt/s3-errors-game/tests/CMakeLists.txt;0;")
add_test([=[save_peer]=] "/work/wt/s3-errors-game/build-rel/tests/slingshot_peer_tests")
set_tests_properties([=[save_peer]=] PROPERTIES  ENVIRONMENT "SLINGSHOT_MONO=/usr/bin/mono;SLINGSHOT_SAVE_PEER=/work/wt/s3-errors-game/build-rel/tests/peer/SavePeer.exe;SLINGSHOT_PEER_FILES=/work/wt/s3-errors-game/build-rel/tests/peer/files" FIXTURES_REQUIRED "save_peer" TIMEOUT "300" _BACKTRACE_TRIPLES "/work/wt/s3-errors-game/tests/CMakeLists.txt;49;add_test;/work/wt/s3-errors-game/tests/CMakeLists.txt;0;")
add_test([=[save_tool]=] "/work/wt/s3-errors-game/tests/game/core/save/save-tool-test.sh" "/work/wt/s3-errors-game/build-rel/src/app/slingshot")
set_tests_properties([=[save_tool]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/s3-errors-game/tests/CMakeLists.txt;54;add_test;/work/wt/s3-errors-game/tests/CMakeLists.txt;0;")
add_test([=[fuzz_script]=] "/work/wt/s3-errors-game/tests/scripts/fuzz-script-test.sh" "/work/wt/s3-errors-game")
set_tests_properties([=[fuzz_script]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/s3-errors-game/tests/CMakeLists.txt;56;add_test;/work/wt/s3-errors-game/tests/CMakeLists.txt;0;")
add_test([=[content_check]=] "/work/wt/s3-errors-game/build-rel/src/app/slingshot" "content" "check" "--content-dir" "/work/wt/s3-errors-game/content")
set_tests_properties([=[content_check]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/s3-errors-game/tests/CMakeLists.txt;57;add_test;/work/wt/s3-errors-game/tests/CMakeLists.txt;0;")
