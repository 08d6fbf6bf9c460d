// The translation unit of the shared precompiled header (CMakeLists.txt).
