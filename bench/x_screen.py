"""The pixels of an X server's screen and keys pressed on it, through libX11
and the XTEST extension: the same reader and the same keys for every
terminal, with no drawing library of the terminal's own in the way."""

import ctypes
import ctypes.util


class _Image(ctypes.Structure):
    # The leading fields of Xlib's XImage; the rest is never read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_ALL_PLANES = 0xFFFFFFFF
_Z_PIXMAP = 2
_KEY_MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "super": "Super_L"}


def _library(name):
    path = ctypes.util.find_library(name)
    if path is None:
        raise OSError(f"lib{name} is not installed")
    return ctypes.CDLL(path)


class Screen:
    """A connection to the server `display` and its root window."""

    def __init__(self, display):
        self.x = _library("X11")
        self.xtest = _library("Xtst")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(_Image)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(_Image)]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
        self.x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.connection = self.x.XOpenDisplay(display.encode())
        if not self.connection:
            raise OSError(f"cannot open the X display {display}")
        self.root = self.x.XDefaultRootWindow(self.connection)

    def close(self):
        if self.connection:
            self.x.XCloseDisplay(self.connection)
            self.connection = None

    def region(self, x, y, width, height):
        """The pixels of the rectangle as bytes, 4 a pixel (blue, green, red, unused)."""
        image = self.x.XGetImage(self.connection, self.root, x, y, width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise OSError(f"cannot read the screen at {x},{y} {width}x{height}")
        try:
            frame = image.contents
            if frame.bits_per_pixel != 32:
                raise OSError(f"the screen has {frame.bits_per_pixel} bits a pixel, not 32")
            row = width * 4
            if frame.bytes_per_line == row:
                return ctypes.string_at(frame.data, row * height)
            return b"".join(ctypes.string_at(ctypes.addressof(frame.data.contents) + line * frame.bytes_per_line, row)
                            for line in range(height))
        finally:
            self.x.XDestroyImage(image)

    def shows(self, colour, x, y, width, height):
        """Whether a pixel of the rectangle is `colour` (red, green, blue)."""
        red, green, blue = colour
        return bytes((blue, green, red)) in self.region(x, y, width, height)

    def warp(self, x, y):
        """The pointer to (x, y) of the screen."""
        self.x.XWarpPointer(self.connection, 0, self.root, 0, 0, 0, 0, x, y)
        self.x.XSync(self.connection, 0)

    def focus(self, window):
        # RevertToPointerRoot, at CurrentTime.
        self.x.XSetInputFocus(self.connection, window, 1, 0)
        self.x.XSync(self.connection, 0)

    def press(self, chord):
        """Presses and releases the keys of `chord`, as "ctrl+shift+Right" or "x", and returns
        once the server has them."""
        *modifiers, key = chord.split("+")
        names = [_KEY_MODIFIERS[m.lower()] for m in modifiers] + [key]
        codes = []
        for name in names:
            code = self.x.XKeysymToKeycode(self.connection, self.x.XStringToKeysym(name.encode()))
            if code == 0:
                raise OSError(f"no key for {name}")
            codes.append(code)
        for code in codes:
            self.xtest.XTestFakeKeyEvent(self.connection, code, 1, 0)
        for code in reversed(codes):
            self.xtest.XTestFakeKeyEvent(self.connection, code, 0, 0)
        self.x.XFlush(self.connection)
