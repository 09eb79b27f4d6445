# CMake generated Testfile for 
# Source directory: /work/wt/s3-errors-game/bench
# Build directory: /work/wt/s3-errors-game/build-rel/bench
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
