/* Version string of libpanelix, so that the archive always has one object of its own. */
const char panelix_version[] = "panelix 0.1";
