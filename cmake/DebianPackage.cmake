# `cpack -G DEB` in the build folder makes an installable Debian package of what
# `cmake --install` lays out; its Depends come from the libraries the binary links.
set(CPACK_PACKAGE_NAME orbitone)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orbitone developers")
set(CPACK_PACKAGE_CONTACT "The Orbitone developers <orbitone@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music player with moving 3D sound and audio-reactive visuals")
set(CPACK_PACKAGE_DESCRIPTION
    "Orbitone plays your own audio files through one sound source that circles the listener,\n"
    "with spread, spatial blend, directivity, pitch and 27 reverb presets, and draws\n"
    "Koch-fractal visuals driven by the music's spectrum. It records the visuals with the\n"
    "sound to MP4, or the sound alone to M4A or WAV, and renders songs to video from the\n"
    "command line.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orbitone.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, not linked: the GL driver, the fonts the labels are drawn with, and
# the OpenAL data (HRTF tables) the 3D sound uses.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, libegl-mesa0, fonts-dejavu-core, libopenal-data")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, zenity | kdialog, dbus, fonts-noto-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
