# CMake generated Testfile for 
# Source directory: /work/wt/s3-errors-game
# Build directory: /work/wt/s3-errors-game/build-rel
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("src/ecs")
subdirs("src/engine")
subdirs("src/game")
subdirs("src/app")
subdirs("tests")
subdirs("bench")
