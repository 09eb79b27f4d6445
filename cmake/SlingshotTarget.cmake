# Warnings are errors on the project's own targets only, and only when asked (CI and scripts/test
# ask): a user's newer or older compiler must not fail the build on a warning it adds.
option(SLINGSHOT_WERROR "Treat compiler warnings as errors on the project's targets" OFF)
function(slingshot_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # GCC 12 at -O2 and above reports overlapping copies inside std::string's own inlined code for
    # plain concatenations such as "q" + std::to_string(k): a known false alarm of that compiler's
    # -Wrestrict on the standard library, not a fault of the code that calls it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(SLINGSHOT_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Gives `target` an include root of its own in the build tree, in which only `dir` appears, under
# its path below src/ (src/engine as "engine/..."). A target sees its own root and the roots of the
# layers it links to, so that a lower layer including a higher one fails to compile.
function(slingshot_include_root target dir)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR}/src ${dir})
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${dir} ${root}/${name} SYMBOLIC)
    set(slingshot_include_root ${root} PARENT_SCOPE)
endfunction()

# A library target for one layer, built from every source file under its folder and linked
# to the targets that follow (a header-only layer becomes an interface target).
function(slingshot_layer target dir)
    slingshot_include_root(${target} ${dir})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${slingshot_include_root})
        slingshot_warnings(${target})
        target_link_libraries(${target} PUBLIC ${ARGN})
        slingshot_precompiled_headers(${target})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${slingshot_include_root})
        target_link_libraries(${target} INTERFACE ${ARGN})
    endif()
endfunction()

# The standard and third-party headers nearly every source file parses, compiled once per target
# instead of once per file (about a third of a debug build's time goes to parsing them).
option(SLINGSHOT_PRECOMPILED_HEADERS "Precompile the common standard and third-party headers" ON)
set(slingshot_common_headers
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional> <string>
    <string_view> <unordered_map> <utility> <variant> <vector>
    <fmt/format.h> <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp> <glm/geometric.hpp>
    <glm/common.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp> <nlohmann/json.hpp>)
function(slingshot_precompiled_headers target)
    if(SLINGSHOT_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${slingshot_common_headers} ${ARGN})
    endif()
endfunction()
