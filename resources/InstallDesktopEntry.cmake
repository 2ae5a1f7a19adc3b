# Run by `cmake --install` (and cpack) before the launcher entry is installed: writes the
# entry with its commands naming the executable under the prefix being installed to.
file(READ "${snipwell_entry_in}" entry)
string(REPLACE "Exec=snipwell" "Exec=${CMAKE_INSTALL_PREFIX}/bin/snipwell" entry "${entry}")
file(WRITE "${snipwell_entry_out}" "${entry}")
