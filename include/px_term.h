/* Terminal display hooks, callable from C: what an application is told when
 * the terminal changes size or goes away. The window layer installs its
 * resize hook through the device record (hard control HCTL_RESIZE_HOOK in
 * px_device.h), which sets the same hook as pxterm_SetResizeHook.
 *
 * The terminal display draws on the controlling terminal (/dev/tty) when
 * standard input or output is not a terminal, so `prog > out.txt` and
 * `x=$(prog)` work and standard output keeps the program's own output. It
 * switches on only the modes $TERM's terminal takes (judged from its family
 * and terminfo), shows bright colours as bold on 8-colour terminals (such as
 * TERM=xterm and TERM=linux), and, when the locale is not UTF-8, draws lines
 * and boxes with the terminal's line-drawing set and shows '?' for other
 * characters beyond ASCII. */
#ifndef PX_TERM_H
#define PX_TERM_H

#ifdef __cplusplus
extern "C" {
#endif

/* Resize hook: called (from the input slots, never from a signal handler)
 * with the terminal's new columns and rows after SIGWINCH. The window layer
 * reopens the display there (disp_Reinit with the mode function in force) so
 * that the screen takes the new size. Without a hook the display keeps its
 * size: it is cut to a smaller terminal, with a notice on the last row. */
typedef void (*pxterm_ResizeFn)(int cols, int rows);
pxterm_ResizeFn pxterm_SetResizeHook(pxterm_ResizeFn fn); /* NULL: none; returns old */

/* Hangup hook: called once when the terminal goes away (end of file, EIO or
 * SIGHUP), for instance to save modified work. After it returns (or without
 * one) the terminal is restored as far as it can be and the program exits
 * with status 129, so that input never spins on a dead terminal. */
typedef void (*pxterm_HangupFn)(void);
pxterm_HangupFn pxterm_SetHangupHook(pxterm_HangupFn fn); /* NULL: the default; returns old */

/* Exit status after a hangup. */
#define PXTERM_EXIT_HANGUP 129

#ifdef __cplusplus
}
#endif

#endif
