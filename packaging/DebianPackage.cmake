# The Debian package that `make package` builds with CPack: everything `cmake --install` puts under
# /usr. The libraries the programs link are found by dpkg-shlibdeps, so the Depends line follows
# the link lines by itself.

# Run-time packages the programs need but do not link (loaded or started by name). Append to it.
set(VANTORO_DEBIAN_DEPENDS "")
# Wanted by the desktop program for the mail hand-off and for opening links.
set(VANTORO_DEBIAN_RECOMMENDS xdg-utils)
# Any of these serves the toolbar's Calculator button.
set(VANTORO_DEBIAN_SUGGESTS "gnome-calculator | kcalc | galculator | mate-calc")

set(VANTORO_PACKAGE_MAINTAINER "Korvale Vantoro developers <vantoro@korvale.com>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantoro)
set(CPACK_PACKAGE_VENDOR Korvale)
set(CPACK_PACKAGE_CONTACT "${VANTORO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drive energy savings estimator for fans, pumps and cooling towers")
set(CPACK_PACKAGE_DESCRIPTION
  "Korvale Vantoro estimates what a variable-speed drive saves on fans, pumps and cooling towers
compared with their present flow control: power at each duty point, annual energy and cost,
demand savings, CO2, investment, simple payback and five-year cash flows, for one system or
a project of up to 250, with a printed report. The package holds the desktop program vantoro
and the command line vantoro-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.korvale.com)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
list(JOIN VANTORO_DEBIAN_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN VANTORO_DEBIAN_RECOMMENDS ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
list(JOIN VANTORO_DEBIAN_SUGGESTS ", " CPACK_DEBIAN_PACKAGE_SUGGESTS)

include(CPack)
