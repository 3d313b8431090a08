# The program on Windows: one .exe over the Win32 window, with its icon, manifest and version
# record, needing no DLL but the system's.
add_executable(kobrana WIN32 main_win32.cpp kobrana.rc)
target_link_libraries(kobrana PRIVATE kobrana_win32)
if(MINGW)
    # wWinMain, and no symbols: the .exe is meant to be small.
    target_link_options(kobrana PRIVATE -municode $<$<CONFIG:Release,MinSizeRel>:-s>)
endif()
if(MSVC)
    # The manifest comes from the resources.
    target_link_options(kobrana PRIVATE /MANIFEST:NO)
endif()
install(TARGETS kobrana RUNTIME DESTINATION .)
