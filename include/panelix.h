/* Panelix: the public C interface of the library. Generated screen code and
 * applications include this one header. */
#ifndef PANELIX_H
#define PANELIX_H

/* Layer order, bottom to top. */
/* clang-format off */
#include "px_support.h"
#include "px_device.h"
#include "px_term.h"
#include "px_keys.h"
#include "px_charset.h"
#include "px_files.h"
#include "px_window.h"
#include "px_border.h"
#include "px_kb.h"
#include "px_explode.h"
#include "px_textbuf.h"
#include "px_bfile.h"
#include "px_errors.h"
#include "px_menu.h"
#include "px_sed.h"
#include "px_sled.h"
#include "px_fields.h"
#include "px_spc.h"
#include "px_ted.h"
#include "px_sedwin.h"
#include "px_fsym.h"
#include "px_sfile.h"
#include "px_cgen.h"
/* clang-format on */

#endif
