/* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT */
/* tovix._tovix: the C driver for Python, on the Linux layer or, for a dry
 * run, on the recording layer. Every request is first checked on the
 * recording layer with tovixctl's own checks and messages (tools/common), so a
 * bad argument raises before anything reaches the bus. Each chip has a lock:
 * one object may be used from several threads, and the GIL is let go around
 * every bus transfer and every wait for that lock. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <pythread.h>

#include <errno.h>
#include <string.h>

#include "bus.h"
#include "bus_log.h"
#include "request.h"
#include "text.h"
#include "tovix.h"
#include "tovix_text.h"
#include "version.h"

/* Size of every message buffer the request helpers and the methods fill before raising ValueError. */
#define MSG_MAX 512

/* One Chip object. The driver state, the two logs and the flags below are only changed with lock
   held, apart from the dry check in make(), which fills check before the lock is taken. */
typedef struct {
    /* dev is the driver's state for this chip; its platform part is where poll() reaches the bus
       or the recording layer directly. */
    PyObject_HEAD tovix_dev_t dev;
    bus_log_t log;   /* the writes of the last request (a bus chip records them too) */
    bus_log_t check; /* the dry check's writes */
    /* Allocated in chip_new and freed only in chip_dealloc, so every method can take it, even on a
       chip whose __init__ failed or that is closed. */
    PyThread_type_lock lock;
    /* Set by a successful __init__ and cleared once by shut(), under the lock, which is why make()
       and poll() look at it again after taking the lock. */
    int open;
    int dry;
    /* The resolved bus device, empty for a dry run; the bus getter and every BusError report it. */
    char path[256];
    uint8_t addr;
    uint8_t has_addr; /* a dry run may have none */
    uint8_t events;   /* key events of the last poll, at most one a report */
    /* Filled by on_key during a poll and copied out by chip_poll before the lock is let go. */
    uint8_t event[TOVIX_KEY_REPORT_LEN - 1U];
} chip_t;

/* What the module keeps: the Python types it builds its results and errors from. */
static PyObject *write_type;
/* Both are looked up once in tovix._types by PyInit__tovix and held for as long as the process
   runs; write_of builds on Write being a tuple type, which the init checks. */
static PyObject *bus_error_type;

/* Returns 0 so an int helper can fail with `return value_error(msg)`; chip_init subtracts 1 to get
   the -1 its slot needs. */
static int value_error(const char *msg)
{
    PyErr_SetString(PyExc_ValueError, msg);
    return 0;
}

/* An int argument in lo..hi, or ValueError with tovixctl's message. */
static int get_num(PyObject *obj, const char *what, unsigned long lo, unsigned long hi, int hex,
                   unsigned long *out)
{
    /* msg holds tovixctl's range message; shown holds the argument as text_shown renders it, cut
       after TEXT_SHOWN_MAX characters. */
    char msg[MSG_MAX];
    char shown[64];
    int overflow = 0;
    long long v;

    /* bool passes this check, since it is an int subclass: True is taken as 1. */
    if (!PyLong_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "%s: must be an int, not %.100s", what,
                     Py_TYPE(obj)->tp_name);
        return 0;
    }
    /* Out-of-range values raise nothing here: the call returns -1 and sets overflow to 1 for an
       int too big for long long, or -1 for one too small. So -1 with an exception pending is the
       only failure. */
    v = PyLong_AsLongLongAndOverflow(obj, &overflow);
    if (v == -1 && PyErr_Occurred()) {
        return 0;
    }
    /* For key_register=300 (lo 0, hi 0xFF, hex set) the message is built from str(300). For
       -2**70, overflow is -1, so the negative flag is passed on even though v holds only -1. */
    if (overflow != 0 || v < (long long)lo || v > (long long)hi) {
        PyObject *text = PyObject_Str(obj);
        /* The argument is echoed through str() and text_shown, so even a huge int appears in the
           message in shortened form. */
        const char *s = text != NULL ? PyUnicode_AsUTF8(text) : NULL;

        if (s == NULL) {
            Py_XDECREF(text);
            return 0;
        }
        (void)text_shown(s, shown, sizeof shown);
        Py_DECREF(text);
        /* The negative flag lets tovixctl's helper word a negative value differently from one that
           is too large. */
        request_range_msg(msg, sizeof msg, what, shown, overflow < 0 || v < 0, lo, hi, hex);
        return value_error(msg);
    }
    *out = (unsigned long)v;
    return 1;
}

/* get_num with lo 0 and decimal messages; callers pass an hi no greater than 0xFF, so the cast
   loses nothing. */
static int get_u8(PyObject *obj, const char *what, unsigned long hi, uint8_t *out)
{
    unsigned long v;

    /* Only a value already proved to be in 0..hi reaches the cast. */
    if (!get_num(obj, what, 0UL, hi, 0, &v)) {
        return 0;
    }
    *out = (uint8_t)v;
    return 1;
}

/* A set of positions as a mask: bit i is position i. */
static int get_positions(PyObject *obj, uint16_t *mask)
{
    /* Any iterable works: a set, list, tuple or generator of ints. */
    PyObject *it = PyObject_GetIter(obj);
    PyObject *item;
    uint8_t pos;

    if (it == NULL) {
        PyErr_SetString(PyExc_TypeError, "positions: must be an iterable of ints");
        return 0;
    }
    *mask = 0U;
    while ((item = PyIter_Next(it)) != NULL) {
        /* Each item is checked as a position, so one bad item raises ValueError naming that item,
           and no request is made. */
        int ok = get_u8(item, "position", TOVIX_DIGIT_NUM - 1U, &pos);

        Py_DECREF(item);
        if (!ok) {
            Py_DECREF(it);
            return 0;
        }
        *mask = (uint16_t)(*mask | (1U << pos));
    }
    Py_DECREF(it);
    /* PyIter_Next also returns NULL when the iterator raises, and only the pending error tells
       that case apart from a normal end. */
    return !PyErr_Occurred();
}

/* Any method that touches the driver calls this before its work, and make() and poll() call it
   again after taking the lock. */
static int check_open(const chip_t *self)
{
    if (!self->open) {
        PyErr_SetString(PyExc_ValueError, "the chip is closed");
        return 0;
    }
    return 1;
}

/* The error of a bus failure: tovix.BusError(errno, strerror, bus, address, hint). */
static PyObject *bus_error(const char *path, uint8_t addr, int err)
{
    /* bus_hint may write its hint into buf, so buf must outlive the PyObject_CallFunction below. */
    char buf[128];
    /* A NULL hint becomes the empty string, so BusError always receives five arguments. */
    const char *hint = bus_hint(err, path, buf, sizeof buf);
    /* The address goes in as a Python int, and strerror(err) is the text that matches errno. */
    PyObject *exc = PyObject_CallFunction(bus_error_type, "isssi", err, strerror(err), path,
                                          hint != NULL ? hint : "", (int)addr);

    if (exc != NULL) {
        /* The instance is raised as it is, so Python code sees its errno, bus, address and hint
           attributes. */
        PyErr_SetObject(bus_error_type, exc);
        Py_DECREF(exc);
    }
    /* Always NULL, so callers can `return bus_error(...)`; if building the exception failed, that
       error stays pending in its place. */
    return NULL;
}

/* One Write(register, data). Write is a named tuple: it is made as
 * tuple.__new__(Write, (register, data)) makes it, without a call into Python. */
static PyObject *write_of(const bus_write_t *w)
{
    /* A subclass of a named tuple adds no per-instance storage, so tp_alloc with two items gives a
       tuple of the right type and size. */
    PyTypeObject *type = (PyTypeObject *)write_type;
    PyObject *reg = PyLong_FromLong(w->reg);
    PyObject *data = PyBytes_FromStringAndSize((const char *)w->buf, (Py_ssize_t)w->len);
    /* If either item failed, nothing is allocated, and the one that was built is released below. */
    PyObject *obj = reg != NULL && data != NULL ? type->tp_alloc(type, 2) : NULL;

    if (obj == NULL) {
        Py_XDECREF(reg);
        Py_XDECREF(data);
        return NULL;
    }
    /* PyTuple_SET_ITEM steals both references, so reg and data must not be released on this path. */
    PyTuple_SET_ITEM(obj, 0, reg);
    PyTuple_SET_ITEM(obj, 1, data);
    return obj;
}

/* The writes in a log, as a list of Write(register, data). */
static PyObject *writes_of(const bus_log_t *log)
{
    /* count can be higher than the log keeps, so only the first BUS_LOG_WRITES writes are listed. */
    uint8_t count = log->count < BUS_LOG_WRITES ? log->count : (uint8_t)BUS_LOG_WRITES;
    PyObject *list = PyList_New(count);
    uint8_t n;

    /* If PyList_New failed, the loop does not run and NULL is returned with MemoryError pending. */
    for (n = 0U; list != NULL && n < count; n++) {
        PyObject *w = write_of(&log->w[n]);

        if (w == NULL) {
            Py_DECREF(list);
            return NULL;
        }
        PyList_SET_ITEM(list, n, w);
    }
    return list;
}

/* Both the uncontended and the contended case return with the lock held; there is no timeout and
   no failure. */
static void take_lock(chip_t *self)
{
    /* The fast path avoids releasing the GIL when no other thread holds the chip. */
    if (!PyThread_acquire_lock(self->lock, NOWAIT_LOCK)) {
        /* Waiting with the GIL held would deadlock: the holder needs the GIL back
           (Py_END_ALLOW_THREADS) before it can release this lock. */
        Py_BEGIN_ALLOW_THREADS
        PyThread_acquire_lock(self->lock, WAIT_LOCK);
        Py_END_ALLOW_THREADS
    }
}

/* A request: checked dry (ValueError and nothing written when refused), then,
 * on a bus chip, made on the bus. Returns the writes. */
static PyObject *make(chip_t *self, const request_t *rq)
{
    /* Filled by request_check with tovixctl's wording when a request is refused. */
    char msg[MSG_MAX];
    PyObject *writes;
    int ret;

    if (!check_open(self)) {
        return NULL;
    }
    /* Each request runs first on the recording layer into self->check, so a bad combination of
       arguments raises ValueError before any bus transfer. */
    if (request_check(rq, &self->check, msg, sizeof msg) != 0) {
        PyErr_SetString(PyExc_ValueError, msg);
        return NULL;
    }
    /* A dry chip's result is just the check's writes, so its requests never touch dev or log. */
    if (self->dry) {
        return writes_of(&self->check);
    }
    /* From here on this thread owns dev and log until the release below. */
    take_lock(self);
    /* shut() may have run between check_open and take_lock; the lock is released before the error
       is raised. */
    if (!self->open) { /* closed by another thread meanwhile */
        PyThread_release_lock(self->lock);
        (void)check_open(self);
        return NULL;
    }
    /* Both the reset and the transfer touch only C state, so they can run without the GIL while
       the chip lock keeps other threads out. */
    Py_BEGIN_ALLOW_THREADS
    bus_log_reset(&self->log, 0U, 0);
    ret = request_run(&self->dev, rq);
    Py_END_ALLOW_THREADS
    /* The log is the chip's: read it before another thread may reset it. */
    writes = ret == 0 ? writes_of(&self->log) : NULL;
    /* The lock is released before bus_error runs, since building the error calls into Python. */
    PyThread_release_lock(self->lock);
    /* ret is the driver's error code, which tovix_linux_errno turns into the errno that BusError
       reports. */
    if (ret != 0) {
        return bus_error(self->path, self->addr, tovix_linux_errno(ret));
    }
    return writes;
}

/* Registered by chip_init as the driver's key callback, with the chip as p_arg. It runs inside a
   poll, under the chip lock and without the GIL, so it only stores bytes. */
static void on_key(void *p_arg, uint8_t key_val, uint8_t repeat_cnt, uint8_t funkey_val)
{
    chip_t *self = p_arg;

    /* The three values keep the order chip_poll returns them in: key, repeat count, function-key
       bits. */
    self->event[0] = key_val;
    self->event[1] = repeat_cnt;
    self->event[2] = funkey_val;
    /* A second event in the same poll overwrites the first; only the last is kept. */
    self->events = 1U;
}

/* Opens the chip. The lock already exists from chip_new. On a bad argument or a failed init, -1 is
   returned and open stays 0, so the same object may be initialised again. */
static int chip_init(chip_t *self, PyObject *args, PyObject *kwds)
{
    static char *kwlist[] = {"bus", "address", "key_register", "force", "dry_run", NULL};
    PyObject *bus = Py_None;
    PyObject *address = Py_None;
    PyObject *key_register = Py_None;
    int force = 0;
    int dry = 0;
    tovix_plfm_init_info_t info;
    unsigned long v;
    tovix_dev_t *dev;
    int err = 0;

    /* bus and address may be positional or keyword; the `$` makes key_register, force and dry_run
       keyword-only, and `p` takes any truth value. */
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "|OO$Opp", kwlist, &bus, &address, &key_register,
                                     &force, &dry)) {
        return -1;
    }
    /* __init__ called a second time on an open chip would reinitialise dev and lose the open bus,
       so it is refused. */
    if (self->open) {
        PyErr_SetString(PyExc_ValueError, "the chip is open already");
        return -1;
    }
    /* With everything zeroed, cfg.dev stays NULL for a dry run, which the platform layer takes to
       mean no bus. */
    memset(&info, 0, sizeof info);
    /* A dry run without an address still needs one for the recording, so the lowest valid address
       is used; has_addr records that none was given. */
    info.cfg.addr = TOVIX_ADDR_MIN;
    if (address != Py_None) {
        if (!get_num(address, "address", TOVIX_ADDR_MIN, TOVIX_ADDR_MAX, 1, &v)) {
            return -1;
        }
        info.cfg.addr = (uint8_t)v;
    }
    if (key_register != Py_None) {
        if (!get_num(key_register, "key register", 0UL, 0xFFUL, 1, &v)) {
            return -1;
        }
        info.cfg.key_reg = (uint8_t)v;
    }
    info.cfg.force = force ? 1U : 0U;
    self->dry = dry;
    self->addr = info.cfg.addr;
    /* The address getter returns None when has_addr is 0. */
    self->has_addr = address != Py_None ? 1U : 0U;
    self->path[0] = '\0';
    /* A dry run never reads bus, so path stays empty and the bus getter returns None. */
    if (!dry) {
        PyObject *text;
        const char *arg;
        Py_ssize_t len = 0;
        int found;

        /* Both must be given for a real bus; the error names dry_run as the way round it. */
        if (bus == Py_None || address == Py_None) {
            PyErr_SetString(PyExc_TypeError,
                            "give the bus and the chip's address (or dry_run=True)");
            return -1;
        }
        /* An int such as 1 becomes "1". Anything else goes through os.fspath rules, so str, bytes
           and path-like objects are accepted. */
        text = PyLong_Check(bus) ? PyObject_Str(bus) : PyOS_FSPath(bus);
        if (text == NULL) {
            return -1;
        }
        /* A bytes path is decoded with the filesystem encoding, so the code below handles only
           str; a failed decode leaves text NULL. */
        if (PyBytes_Check(text)) {
            Py_SETREF(text, PyUnicode_DecodeFSDefaultAndSize(PyBytes_AS_STRING(text),
                                                             PyBytes_GET_SIZE(text)));
        }
        arg = text != NULL ? PyUnicode_AsUTF8AndSize(text, &len) : NULL;
        /* The UTF-8 length counts every byte while strlen stops at the first NUL, so the two
           differ only when the name holds a NUL. */
        if (arg != NULL && strlen(arg) != (size_t)len) {
            Py_DECREF(text);
            /* value_error returns 0; subtracting 1 gives the -1 that tp_init must return. */
            return value_error("bus: embedded null character") - 1;
        }
        /* Only an int bus is checked for a sign, so bus=-1 is refused; a failed conversion above
           has already set its exception. */
        if (arg == NULL || (PyLong_Check(bus) && arg[0] == '-')) {
            if (arg != NULL) {
                PyErr_Format(PyExc_ValueError, "bus %s: must not be negative", arg);
            }
            Py_XDECREF(text);
            return -1;
        }
        /* bus_path returns 0 when it finds exactly one device, -1 when nothing matches, and
           another value when more than one adapter has the name. */
        found = bus_path(arg, self->path, sizeof self->path);
        if (found != 0) {
            char shown[128];
            /* The failure is raised as a BusError, with ENOENT or ENOTUNIQ, in the same form as a
               failed transfer, and the name is echoed through text_shown. */
            PyObject *exc =
                PyObject_CallFunction(bus_error_type, "isssi", found == -1 ? ENOENT : ENOTUNIQ,
                                      found == -1 ? "no such number, path or adapter name"
                                                  : "more than one adapter has this name",
                                      text_shown(arg, shown, sizeof shown),
                                      "'i2cdetect -l' lists the buses", (int)self->addr);
            Py_DECREF(text);
            if (exc != NULL) {
                PyErr_SetObject(bus_error_type, exc);
                Py_DECREF(exc);
            }
            return -1;
        }
        Py_DECREF(text);
        /* path is part of the object, so the pointer stays valid for as long as the driver keeps
           it. */
        info.cfg.dev = self->path;
    }
    /* Both kinds of chip record into self->log: a dry run in place of the bus, and a bus run
       alongside it, which is where make() reads the writes. */
    info.dry.log = &self->log;
    info.dry.addr = self->addr;
    /* The log starts empty, so a failed init leaves nothing behind. */
    bus_log_reset(&self->log, 0U, 0);
    /* Opening the bus device may block, so the GIL is let go around it. */
    Py_BEGIN_ALLOW_THREADS
    dev = tovix_init(&self->dev, &info);
    /* errno is read before the GIL is taken back, since reacquiring it could change errno. */
    err = errno;
    Py_END_ALLOW_THREADS
    if (dev == NULL) {
        bus_error(self->path, self->addr, err);
        return -1;
    }
    (void)tovix_key_cb_set(&self->dev, on_key, self);
    /* Set only after init and the callback have succeeded; dealloc and close call tovix_deinit
       only when this is set. */
    self->open = 1;
    return 0;
}

/* tp_alloc zeroes the object, so open is 0 and path is empty until __init__ succeeds. */
static PyObject *chip_new(PyTypeObject *type, PyObject *args, PyObject *kwds)
{
    chip_t *self = (chip_t *)type->tp_alloc(type, 0);

    (void)args;
    (void)kwds;
    if (self == NULL) {
        return NULL;
    }
    /* Making the lock here rather than in __init__ means that a subclass that never calls __init__
       still gets a usable lock. */
    self->lock = PyThread_allocate_lock();
    if (self->lock == NULL) {
        /* Py_DECREF runs chip_dealloc, which skips shut() because lock is NULL. */
        Py_DECREF(self);
        return PyErr_NoMemory();
    }
    return (PyObject *)self;
}

/* Closes the chip once; 0, or the platform's error. */
static int shut(chip_t *self)
{
    int ret = 0;

    /* Under the lock, closing waits for any transfer or poll in progress, so deinit never runs
       during one. */
    take_lock(self);
    if (self->open) {
        /* Cleared before the deinit, so a thread that takes the lock next sees a closed chip.
           Whether deinit succeeds or not, the chip counts as closed and a second call returns 0. */
        self->open = 0;
        Py_BEGIN_ALLOW_THREADS
        ret = tovix_deinit(&self->dev);
        Py_END_ALLOW_THREADS
    }
    PyThread_release_lock(self->lock);
    return ret;
}

static void chip_dealloc(chip_t *self)
{
    /* A NULL lock means chip_new failed, and then the chip was never opened. */
    if (self->lock != NULL) {
        (void)shut(self);
        PyThread_free_lock(self->lock);
    }
    Py_TYPE(self)->tp_free((PyObject *)self);
}

static PyObject *chip_close(chip_t *self, PyObject *unused)
{
    int ret;

    (void)unused;
    ret = shut(self);
    /* On a dry chip a failed deinit is not raised; on a bus chip it raises BusError, though the
       chip stays closed. */
    if (ret != 0 && !self->dry) {
        return bus_error(self->path, self->addr, tovix_linux_errno(ret));
    }
    Py_RETURN_NONE;
}

/* text(text, pos=0), parsed by hand: the most called method, kept cheap. */
static PyObject *chip_text(chip_t *self, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames)
{
    /* With METH_FASTCALL | METH_KEYWORDS, args holds nargs positional values followed by one value
       for each name in kwnames. */
    Py_ssize_t nkw = kwnames != NULL ? PyTuple_GET_SIZE(kwnames) : 0;
    PyObject *text = nargs > 0 ? args[0] : NULL;
    PyObject *pos = nargs > 1 ? args[1] : NULL;
    Py_ssize_t len;
    Py_ssize_t i;
    request_t rq;

    if (nargs > 2) {
        PyErr_Format(PyExc_TypeError, "text() takes at most 2 arguments (%zd given)", nargs);
        return NULL;
    }
    /* Each keyword must be text or pos; a name not in that list, or one already filled by a
       positional argument or an earlier keyword, raises TypeError as Python's own parsing would. */
    for (i = 0; i < nkw; i++) {
        PyObject *name = PyTuple_GET_ITEM(kwnames, i);
        /* slot points at the variable this keyword fills, and its value comes from args[nargs +
           i]. */
        PyObject **slot = PyUnicode_CompareWithASCIIString(name, "text") == 0  ? &text
                          : PyUnicode_CompareWithASCIIString(name, "pos") == 0 ? &pos
                                                                               : NULL;
        if (slot == NULL || *slot != NULL) {
            PyErr_Format(PyExc_TypeError, "text() got %s argument '%U'",
                         slot == NULL ? "an unexpected keyword" : "multiple values for", name);
            return NULL;
        }
        *slot = args[nargs + i];
    }
    if (text == NULL) {
        PyErr_SetString(PyExc_TypeError, "text() missing required argument 'text'");
        return NULL;
    }
    /* Unlike frame(), which takes any str through "s#", only str is accepted here; bytes raise
       TypeError. */
    if (!PyUnicode_Check(text)) {
        PyErr_Format(PyExc_TypeError, "text: must be a str, not %.100s", Py_TYPE(text)->tp_name);
        return NULL;
    }
    memset(&rq, 0, sizeof rq);
    /* The UTF-8 buffer belongs to the str object, which the caller holds for the whole call, so
       rq.text stays valid through make(). */
    rq.text = PyUnicode_AsUTF8AndSize(text, &len);
    if (rq.text == NULL) {
        return NULL;
    }
    /* A NUL inside the str would end the C string early, so that text is refused rather than shown
       cut short. */
    if ((size_t)len != strlen(rq.text)) {
        PyErr_SetString(PyExc_ValueError, "text: embedded null character");
        return NULL;
    }
    /* pos is optional: when it is absent, memset has left rq.pos at 0. */
    if (pos != NULL && !get_u8(pos, "position", TOVIX_DIGIT_NUM - 1U, &rq.pos)) {
        return NULL;
    }
    rq.op = OP_STR;
    rq.name = "text";
    return make(self, &rq);
}

/* char() and digit(): a position, what to show, and the dot and flash flags. */
static PyObject *one_position(chip_t *self, PyObject *args, PyObject *kwds, enum op op)
{
    static char *kwlist_char[] = {"pos", "ch", "dot", "flash", NULL};
    static char *kwlist_digit[] = {"pos", "n", "dot", "flash", NULL};
    /* The two methods differ only in the name of their second argument, ch or n, which shows in
       error messages and keyword calls. */
    char **kwlist = op == OP_DIGIT ? kwlist_digit : kwlist_char;
    PyObject *pos;
    PyObject *value;
    int dot = 0;
    int flash = 0;
    request_t rq;

    memset(&rq, 0, sizeof rq);
    /* Both values are taken as objects so get_u8 and the checks below give tovixctl's messages
       instead of the parser's. */
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "OO|$pp", kwlist, &pos, &value, &dot, &flash) ||
        !get_u8(pos, "position", TOVIX_DIGIT_NUM - 1U, &rq.pos)) {
        return NULL;
    }
    rq.op = op;
    rq.dp = dot ? 1U : 0U;
    rq.flash = flash ? 1U : 0U;
    if (op == OP_DIGIT) {
        rq.name = "digit";
        if (!get_u8(value, "digit", TOVIX_DIGIT_MAX, &rq.a)) {
            return NULL;
        }
    } else {
        char msg[MSG_MAX];
        char shown[128];

        rq.name = "char";
        if (!PyUnicode_Check(value)) {
            PyErr_Format(PyExc_TypeError, "char: must be a str, not %.100s",
                         Py_TYPE(value)->tp_name);
            return NULL;
        }
        /* The UTF-8 buffer is owned by the str value, which the caller holds for the whole call. */
        rq.text = PyUnicode_AsUTF8(value);
        if (rq.text == NULL) {
            return NULL;
        }
        /* The str must be one code point, and text_chars must also count one character in its
           UTF-8. "é" passes: one code point, whose two bytes text_chars counts as one. "ab" fails
           the first test. */
        if (PyUnicode_GET_LENGTH(value) != 1 || text_chars(rq.text) != 1U) {
            (void)snprintf(msg, sizeof msg, "character \"%s\": must be one character",
                           text_shown(rq.text, shown, sizeof shown));
            PyErr_SetString(PyExc_ValueError, msg);
            return NULL;
        }
        /* rq.ch takes the first byte; rq.text still holds the whole character as well. */
        rq.ch = rq.text[0];
    }
    return make(self, &rq);
}

static PyObject *chip_char(chip_t *self, PyObject *args, PyObject *kwds)
{
    return one_position(self, args, kwds, OP_CHAR);
}

static PyObject *chip_digit(chip_t *self, PyObject *args, PyObject *kwds)
{
    return one_position(self, args, kwds, OP_DIGIT);
}

static PyObject *chip_raw(chip_t *self, PyObject *args, PyObject *kwds)
{
    static char *kwlist[] = {"pos", "data", NULL};
    PyObject *pos;
    Py_buffer data;
    request_t rq;
    char msg[MSG_MAX];

    memset(&rq, 0, sizeof rq);
    /* y* accepts any bytes-like object (bytes, bytearray, memoryview) and holds a buffer view that
       every path below must release. */
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "Oy*", kwlist, &pos, &data)) {
        return NULL;
    }
    /* The buffer was acquired by the parser, so it is released on this failure path too. */
    if (!get_u8(pos, "position", TOVIX_DIGIT_NUM - 1U, &rq.pos)) {
        PyBuffer_Release(&data);
        return NULL;
    }
    /* From position p at most TOVIX_DIGIT_NUM - p bytes fit, one per position, so the last byte
       lands on the last position. An empty buffer is allowed and writes nothing. */
    if (data.len > (Py_ssize_t)(TOVIX_DIGIT_NUM - rq.pos)) {
        (void)snprintf(msg, sizeof msg, "raw: %zd bytes from position %u: at most %u", data.len,
                       rq.pos, TOVIX_DIGIT_NUM - rq.pos);
        PyBuffer_Release(&data);
        PyErr_SetString(PyExc_ValueError, msg);
        return NULL;
    }
    /* The length was checked against the positions left, so the copy stops at the last position. */
    memcpy(rq.buf, data.buf, (size_t)data.len);
    rq.len = (uint8_t)data.len;
    PyBuffer_Release(&data);
    rq.op = OP_RAW;
    rq.name = "raw";
    return make(self, &rq);
}

static PyObject *chip_segment(chip_t *self, PyObject *args, PyObject *kwds)
{
    static char *kwlist[] = {"pos", "seg", "on", NULL};
    PyObject *pos;
    PyObject *seg;
    int on;
    request_t rq;

    memset(&rq, 0, sizeof rq);
    /* Arguments are checked in order (position, then segment), so the first bad one is the one
       reported. */
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "OOp", kwlist, &pos, &seg, &on) ||
        !get_u8(pos, "position", TOVIX_DIGIT_NUM - 1U, &rq.pos) ||
        !get_u8(seg, "segment", TOVIX_SEG_NUM - 1U, &rq.a)) {
        return NULL;
    }
    rq.op = OP_SEG;
    rq.name = "seg";
    rq.on = on ? 1U : 0U;
    return make(self, &rq);
}

static PyObject *chip_shift(chip_t *self, PyObject *args, PyObject *kwds)
{
    static char *kwlist[] = {"direction", "count", "cyclic", NULL};
    PyObject *dir;
    PyObject *count;
    int cyclic = 0;
    request_t rq;

    memset(&rq, 0, sizeof rq);
    /* direction must be 0 or 1 and is kept in rq.dp; the count goes into rq.a and cyclic into
       rq.on, since the request struct has no fields named for a shift. */
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "OO|$p", kwlist, &dir, &count, &cyclic) ||
        !get_u8(dir, "direction", 1UL, &rq.dp) ||
        !get_u8(count, "count", TOVIX_DIGIT_NUM - 1U, &rq.a)) {
        return NULL;
    }
    rq.op = OP_SHIFT;
    rq.name = "shift";
    rq.on = cyclic ? 1U : 0U;
    return make(self, &rq);
}

static PyObject *chip_flash_time(chip_t *self, PyObject *args, PyObject *kwds)
{
    static char *kwlist[] = {"on_ms", "off_ms", NULL};
    PyObject *on;
    PyObject *off;
    unsigned long v;
    request_t rq;

    memset(&rq, 0, sizeof rq);
    /* Each time is 0 to 65535 ms: on goes into rq.x and off into rq.y. */
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "OO", kwlist, &on, &off) ||
        !get_num(on, "on time", 0UL, 0xFFFFUL, 0, &v)) {
        return NULL;
    }
    rq.x = (uint16_t)v;
    /* A bad off time is reported only once the on time has passed. */
    if (!get_num(off, "off time", 0UL, 0xFFFFUL, 0, &v)) {
        return NULL;
    }
    rq.y = (uint16_t)v;
    rq.op = OP_FLASH_TIME;
    rq.name = "flash-time";
    return make(self, &rq);
}

/* set_flashing() and set_lit(): a mask from a set of positions. */
static PyObject *mask_request(chip_t *self, PyObject *positions, enum op op, const char *name)
{
    request_t rq;

    memset(&rq, 0, sizeof rq);
    /* rq.x carries the mask, with bit i set for position i. */
    if (!get_positions(positions, &rq.x)) {
        return NULL;
    }
    rq.op = op;
    rq.name = name;
    return make(self, &rq);
}

/* Shared by set_flashing and set_lit; only the op and the name given to the check differ. */
static PyObject *positions_request(chip_t *self, PyObject *args, PyObject *kwds, enum op op,
                                   const char *name)
{
    static char *kwlist[] = {"positions", NULL};
    PyObject *positions;

    if (!PyArg_ParseTupleAndKeywords(args, kwds, "O", kwlist, &positions)) {
        return NULL;
    }
    return mask_request(self, positions, op, name);
}

static PyObject *chip_set_flashing(chip_t *self, PyObject *args, PyObject *kwds)
{
    return positions_request(self, args, kwds, OP_FLASH, "flash");
}

static PyObject *chip_set_lit(chip_t *self, PyObject *args, PyObject *kwds)
{
    return positions_request(self, args, kwds, OP_DISPLAY, "display");
}

/* For requests with no arguments: a zeroed request with only the op and its name set. */
static PyObject *no_argument(chip_t *self, enum op op, const char *name)
{
    request_t rq;

    memset(&rq, 0, sizeof rq);
    rq.op = op;
    rq.name = name;
    return make(self, &rq);
}

static PyObject *chip_reset(chip_t *self, PyObject *unused)
{
    (void)unused;
    return no_argument(self, OP_RESET, "reset");
}

static PyObject *chip_test(chip_t *self, PyObject *unused)
{
    (void)unused;
    return no_argument(self, OP_TEST, "test");
}

static PyObject *chip_cmd90(chip_t *self, PyObject *args, PyObject *kwds)
{
    static char *kwlist[] = {"n", NULL};
    PyObject *n;
    request_t rq;

    memset(&rq, 0, sizeof rq);
    /* n is 0 to TOVIX_CMD90_MAX and is kept in rq.a. */
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "O", kwlist, &n) ||
        !get_u8(n, "count", TOVIX_CMD90_MAX, &rq.a)) {
        return NULL;
    }
    rq.op = OP_CMD90;
    rq.name = "cmd90";
    return make(self, &rq);
}

/* number(value, decimals=0, pos=0, width=None, zero_pad=False): an int or a
 * float, right-aligned in width positions from pos (None: to the last). */
static PyObject *chip_number(chip_t *self, PyObject *args, PyObject *kwds)
{
    static char *kwlist[] = {"value", "decimals", "pos", "width", "zero_pad", NULL};
    PyObject *value;
    PyObject *decimals = NULL;
    PyObject *pos = NULL;
    PyObject *width = Py_None;
    PyObject *text;
    PyObject *writes = NULL;
    int zero_pad = 0;
    request_t rq;

    memset(&rq, 0, sizeof rq);
    /* The || chain fixes the order: pos is read before width, so width's upper bound
       TOVIX_DIGIT_NUM - pos already uses the given pos. A bad decimals argument is reported before
       a bad pos. */
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "O|OOOp", kwlist, &value, &decimals, &pos, &width,
                                     &zero_pad) ||
        (decimals != NULL && !get_u8(decimals, "decimals", TOVIX_DIGIT_NUM - 1U, &rq.decimals)) ||
        (pos != NULL && !get_u8(pos, "position", TOVIX_DIGIT_NUM - 1U, &rq.pos)) ||
        (width != Py_None && !get_u8(width, "width", TOVIX_DIGIT_NUM - rq.pos, &rq.width))) {
        return NULL;
    }
    /* get_u8 allows 0, so a zero width is refused here; a width of None leaves rq.width at 0,
       which means up to the last position. */
    if (width != Py_None && rq.width == 0U) {
        return PyErr_Format(PyExc_ValueError, "width 0: must be 1 to %u", TOVIX_DIGIT_NUM - rq.pos);
    }
    /* A float is passed on as it is, without range checks here, and str(value) below gives the
       check its digits. */
    if (PyFloat_Check(value)) {
        rq.is_real = 1U;
        rq.real = PyFloat_AS_DOUBLE(value);
    } else if (PyLong_Check(value) && !PyBool_Check(value)) {
        int overflow = 0;
        long long v = PyLong_AsLongLongAndOverflow(value, &overflow);
        unsigned i;

        if (v == -1 && PyErr_Occurred()) {
            return NULL;
        }
        /* The int is scaled by 10 once per decimal: 12 with decimals 1 gives 120, and 5 with
           decimals 2 gives 500. The loop stops as soon as v leaves 0..INT32_MAX, so a long long
           never overflows. */
        for (i = 0U; i < rq.decimals && overflow == 0 && v >= 0 && v <= INT32_MAX; i++) {
            v *= 10;
        }
        /* A negative value, or one too large for long long (overflow non-zero) or for int32 once
           scaled, gets the message tovixctl would give. */
        if (overflow != 0 || v < 0 || v > INT32_MAX) { /* the helper takes an int32_t */
            char msg[MSG_MAX];
            PyObject *shown = PyObject_Str(value);
            const char *s = shown != NULL ? PyUnicode_AsUTF8(shown) : NULL;

            if (s != NULL) {
                /* A negative int gets the negative-value message and every other case the
                   does-not-fit message, with the field width that request_width works out for this
                   request. */
                request_number_msg(msg, sizeof msg, s,
                                   overflow < 0 || v < 0 ? TOVIX_TEXT_ERR_NEGATIVE
                                                         : TOVIX_TEXT_ERR_FIT,
                                   request_width(&rq));
                PyErr_SetString(PyExc_ValueError, msg);
            }
            Py_XDECREF(shown);
            return NULL;
        }
        /* rq.value holds the scaled integer, and the point's place comes from rq.decimals. */
        rq.value = (int32_t)v;
    } else {
        return PyErr_Format(PyExc_TypeError, "value: must be an int or a float, not %.100s",
                            Py_TYPE(value)->tp_name);
    }
    rq.zero_pad = zero_pad ? 1U : 0U;
    /* str(value) also goes into the request, so the check and its messages see the number as
       Python prints it, whether int or float. */
    text = PyObject_Str(value);
    rq.text = text != NULL ? PyUnicode_AsUTF8(text) : NULL;
    if (rq.text != NULL) {
        rq.op = OP_NUM;
        rq.name = "number";
        writes = make(self, &rq);
    }
    Py_XDECREF(text);
    return writes;
}

static PyObject *chip_clear(chip_t *self, PyObject *unused)
{
    (void)unused;
    return no_argument(self, OP_CLEAR, "clear");
}

/* frame(text, index, pos=0, width=None): one frame of a marquee. */
static PyObject *chip_frame(chip_t *self, PyObject *args, PyObject *kwds)
{
    static char *kwlist[] = {"text", "index", "pos", "width", NULL};
    const char *text;
    Py_ssize_t len;
    Py_ssize_t index;
    PyObject *pos = NULL;
    PyObject *width = Py_None;
    request_t rq;

    memset(&rq, 0, sizeof rq);
    /* s# gives the text as UTF-8 with its length; n gives the index as a Py_ssize_t, so a huge int
       raises OverflowError rather than wrapping. */
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "s#n|OO", kwlist, &text, &len, &index, &pos,
                                     &width) ||
        (pos != NULL && !get_u8(pos, "position", TOVIX_DIGIT_NUM - 1U, &rq.pos)) ||
        (width != Py_None && !get_u8(width, "width", TOVIX_DIGIT_NUM - rq.pos, &rq.width))) {
        return NULL;
    }
    /* A NUL would end the C string early, so that text is refused rather than cut short. */
    if ((size_t)len != strlen(text)) {
        PyErr_SetString(PyExc_ValueError, "text: embedded null character");
        return NULL;
    }
    if (width != Py_None && rq.width == 0U) {
        return PyErr_Format(PyExc_ValueError, "width 0: must be 1 to %u", TOVIX_DIGIT_NUM - rq.pos);
    }
    rq.text = text;
    rq.op = OP_SCROLL;
    rq.name = "scroll";
    /* The frame count depends on the width of the field, which comes from width or from pos to the
       last position, so it is worked out after rq is filled. Negative indexes are refused:
       frame(t, -1) does not mean the last frame. */
    if (index < 0 || (size_t)index >= tovix_text_frames(text, request_width(&rq))) {
        return PyErr_Format(PyExc_IndexError, "frame %zd: the text has %zu frames", index,
                            tovix_text_frames(text, request_width(&rq)));
    }
    /* index was proved to be in 0..frames-1 just above. */
    rq.frame = (size_t)index;
    return make(self, &rq);
}

/* probe(): True when the chip answers a write of no data bytes. */
static PyObject *chip_probe(chip_t *self, PyObject *unused)
{
    request_t rq;
    PyObject *writes;

    (void)unused;
    memset(&rq, 0, sizeof rq);
    rq.op = OP_PROBE;
    rq.name = "probe";
    /* make() does the usual dry check first, so on a dry chip probe returns True whenever the
       check passes. */
    writes = make(self, &rq);
    if (writes != NULL) {
        Py_DECREF(writes);
        Py_RETURN_TRUE;
    }
    /* Only BusError is examined; a ValueError or a closed chip passes through unchanged. */
    if (PyErr_ExceptionMatches(bus_error_type)) {
        PyObject *type;
        PyObject *exc;
        PyObject *tb;
        PyObject *err;
        long no;

        PyErr_Fetch(&type, &exc, &tb);
        /* The fetched value may not be normalised yet, so normalising makes exc a BusError
           instance whose errno attribute can be read. */
        PyErr_NormalizeException(&type, &exc, &tb);
        /* If the attribute is missing or not an int, no becomes -1 and the error is raised again
           below as it was. */
        err = PyObject_GetAttrString(exc, "errno");
        no = err != NULL ? PyLong_AsLong(err) : -1;
        Py_XDECREF(err);
        /* With these errors the address did not acknowledge, so the answer is False. PyErr_Clear
           also drops any error raised while reading the attribute. */
        if (no == ENXIO || no == ENODEV || no == EREMOTEIO) { /* nothing answered */
            Py_XDECREF(type);
            Py_XDECREF(exc);
            Py_XDECREF(tb);
            PyErr_Clear();
            Py_RETURN_FALSE;
        }
        /* Any other bus failure goes back to the caller unchanged, as BusError. */
        PyErr_Restore(type, exc, tb);
    }
    return NULL;
}

/* One read of the key report: [] or [(key, repeat, function-key bits, active function keys)]. */
static PyObject *chip_poll(chip_t *self, PyObject *unused)
{
    /* A local copy, so the values survive after the lock is released and another thread polls. */
    uint8_t event[sizeof self->event];
    uint8_t events;
    PyObject *active;
    int ret;
    unsigned n;

    (void)unused;
    if (!check_open(self)) {
        return NULL;
    }
    take_lock(self);
    if (!self->open) {
        PyThread_release_lock(self->lock);
        (void)check_open(self);
        return NULL;
    }
    Py_BEGIN_ALLOW_THREADS
    self->events = 0U;
    /* A dry chip reads from the recording layer, where feed_report puts a report, and a bus chip
       reads from the bus. Both go straight to the platform part of dev. */
    ret =
        self->dry ? tovix_record_poll(&self->dev.plfm.dry) : tovix_linux_poll(&self->dev.plfm.bus);
    Py_END_ALLOW_THREADS
    /* The event is the chip's: copied before another thread may poll. */
    events = self->events;
    memcpy(event, self->event, sizeof event);
    PyThread_release_lock(self->lock);
    /* Only a negative result is a failure; any other value goes on to the event check. */
    if (ret < 0) {
        return bus_error(self->path, self->addr, tovix_linux_errno(ret));
    }
    /* A poll that ran without an event gives an empty list, so `for ev in chip.poll()` needs no
       None check. */
    if (events == 0U) {
        return PyList_New(0);
    }
    active = PyList_New(0);
    /* The active keys are each n from 0 to 7 for which TOVIX_FUNKEY_CHECK holds on the
       function-key byte, in ascending order. */
    for (n = 0U; active != NULL && n < 8U; n++) {
        if (TOVIX_FUNKEY_CHECK(event[2], n)) {
            PyObject *i = PyLong_FromUnsignedLong(n);

            if (i == NULL || PyList_Append(active, i) != 0) {
                Py_XDECREF(i);
                Py_CLEAR(active);
                break;
            }
            Py_DECREF(i);
        }
    }
    if (active == NULL) {
        return NULL;
    }
    /* N hands the reference to active over to the result, so it is not released here; a failure in
       Py_BuildValue releases it too. */
    return Py_BuildValue("[(iiiN)]", event[0], event[1], event[2], active);
}

static PyObject *chip_feed_report(chip_t *self, PyObject *arg)
{
    Py_buffer report;

    if (!check_open(self)) {
        return NULL;
    }
    /* Only the recording layer has a report to feed; a bus chip reads its reports from the chip. */
    if (!self->dry) {
        PyErr_SetString(PyExc_ValueError, "feed_report: only a dry-run chip takes a report");
        return NULL;
    }
    if (PyObject_GetBuffer(arg, &report, PyBUF_SIMPLE) != 0) {
        return NULL;
    }
    /* The report is checked as a whole; its bytes are stored without being read here. */
    if (report.len != (Py_ssize_t)TOVIX_KEY_REPORT_LEN) {
        PyBuffer_Release(&report);
        PyErr_Format(PyExc_ValueError, "report: must be %u bytes", TOVIX_KEY_REPORT_LEN);
        return NULL;
    }
    /* Under the lock, so a poll in another thread never reads a half-copied report. The log is the
       one given to the recording layer at init, and report_ready marks it for the next poll. */
    take_lock(self);
    memcpy(self->log.report, report.buf, TOVIX_KEY_REPORT_LEN);
    self->log.report_ready = 1U;
    PyThread_release_lock(self->lock);
    PyBuffer_Release(&report);
    Py_RETURN_NONE;
}

static PyObject *chip_get_closed(chip_t *self, void *unused)
{
    (void)unused;
    return PyBool_FromLong(!self->open);
}

static PyObject *chip_get_dry_run(chip_t *self, void *unused)
{
    (void)unused;
    return PyBool_FromLong(self->dry);
}

static PyObject *chip_get_bus(chip_t *self, void *unused)
{
    (void)unused;
    /* A dry chip has no path, and the path is decoded back with the filesystem encoding, as it was
       encoded. */
    if (self->dry || self->path[0] == '\0') {
        Py_RETURN_NONE;
    }
    return PyUnicode_DecodeFSDefault(self->path);
}

static PyObject *chip_get_address(chip_t *self, void *unused)
{
    (void)unused;
    /* A bus chip always has an address; a dry chip has one only when it was given. */
    if (!self->has_addr) {
        Py_RETURN_NONE;
    }
    return PyLong_FromUnsignedLong(self->addr);
}

/* Methods that take positional and keyword arguments in the classic form. */
#define KW    (METH_VARARGS | METH_KEYWORDS)
/* The cast through void (*)(void) avoids the compiler warning for casting between function types
   with different parameters. */
#define FN(f) ((PyCFunction)(void (*)(void))(f))

/* Each docstring starts with a signature line followed by "--" and a blank line, which CPython
   turns into the __text_signature__ that inspect.signature() and help() use. */
static PyMethodDef chip_methods[] = {
    {"text", FN(chip_text), METH_FASTCALL | METH_KEYWORDS,
     "text(text, pos=0)\n--\n\nShows text from position pos on; a '.' lights the point of the "
     "character before it."},
    {"char", FN(chip_char), KW,
     "char(pos, ch, *, dot=False, flash=False)\n--\n\nShows one character at pos."},
    {"digit", FN(chip_digit), KW,
     "digit(pos, n, *, dot=False, flash=False)\n--\n\nShows the digit n, 0 to 9, at pos."},
    {"raw", FN(chip_raw), KW,
     "raw(pos, data)\n--\n\nWrites the display buffer from pos on, one byte a position (which "
     "bit drives which segment is the chip's)."},
    {"segment", FN(chip_segment), KW,
     "segment(pos, seg, on)\n--\n\nSwitches segment seg, 0 to 7, of a position."},
    {"shift", FN(chip_shift), KW,
     "shift(direction, count, *, cyclic=False)\n--\n\nShifts the display by count, 0 to 11 "
     "positions (command 0x50 + count for direction 1, 0x70 + count for 0; cyclic adds 0x10); "
     "which way each goes is the chip's."},
    {"flash_time", FN(chip_flash_time), KW,
     "flash_time(on_ms, off_ms)\n--\n\nHow long a flashing position is on and off, in ms."},
    {"set_flashing", FN(chip_set_flashing), KW,
     "set_flashing(positions)\n--\n\nThe positions that flash (the flash-control mask)."},
    {"set_lit", FN(chip_set_lit), KW,
     "set_lit(positions)\n--\n\nThe positions that are lit (the display-control mask)."},
    {"reset", FN(chip_reset), METH_NOARGS, "reset()\n--\n\nSends the reset command (0x30)."},
    {"test", FN(chip_test), METH_NOARGS, "test()\n--\n\nSends the display-test command (0x40)."},
    {"cmd90", FN(chip_cmd90), KW,
     "cmd90(n)\n--\n\nSends command 0x90 + n, n 0 to 12 (its effect is the chip's)."},
    {"number", FN(chip_number), KW,
     "number(value, decimals=0, pos=0, width=None, zero_pad=False)\n--\n\nShows the int or "
     "float value with decimals digits after the point, right-aligned in width positions from "
     "pos on (None: to the last), padded with blanks or zeros. A negative value (the display has "
     "no minus) or one that does not fit raises ValueError; nothing is cut."},
    {"clear", FN(chip_clear), METH_NOARGS, "clear()\n--\n\nShows a blank in every position."},
    {"frame", FN(chip_frame), KW,
     "frame(text, index, pos=0, width=None)\n--\n\nShows frame index of text as a marquee "
     "through width positions from pos on (None: to the last): its positions index onwards, "
     "padded with blanks; see tovix.frames()."},
    {"probe", FN(chip_probe), METH_NOARGS,
     "probe()\n--\n\nTrue when the chip answers a write of no data bytes, False when nothing "
     "answers its address; another bus failure raises BusError. A dry run answers."},
    {"poll", FN(chip_poll), METH_NOARGS,
     "poll()\n--\n\nReads the key report once: [] or [(key, repeat, function_key_bits, "
     "active_function_keys)]."},
    {"feed_report", FN(chip_feed_report), METH_O,
     "feed_report(report)\n--\n\nDry run: the four-byte key report the next poll reads."},
    {"close", FN(chip_close), METH_NOARGS,
     "close()\n--\n\nCloses the bus; further calls raise ValueError. Closing twice is harmless."},
    {NULL, NULL, 0, NULL}};

/* No setter is given, so every attribute is read-only. */
static PyGetSetDef chip_getset[] = {
    {"closed", (getter)chip_get_closed, NULL, "True once the chip is closed.", NULL},
    {"dry_run", (getter)chip_get_dry_run, NULL, "True for a chip without a bus.", NULL},
    {"bus", (getter)chip_get_bus, NULL, "The bus device, such as /dev/i2c-1 (None dry).", NULL},
    {"address", (getter)chip_get_address, NULL,
     "The chip's 7-bit address (None for a dry run without one).", NULL},
    {NULL, NULL, NULL, NULL, NULL}};

/* The type can be subclassed. tp_new makes the lock, and tp_init opens the chip, or raises and
   leaves it closed. */
static PyTypeObject chip_type = {
    PyVarObject_HEAD_INIT(NULL, 0).tp_name = "tovix._tovix.Chip",
    .tp_basicsize = sizeof(chip_t),
    .tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE,
    .tp_doc =
        "Chip(bus=None, address=None, *, key_register=None, force=False, dry_run=False)\n--\n\n"
        "The chip on its bus, through the C driver.",
    .tp_new = chip_new,
    .tp_init = (initproc)chip_init,
    .tp_dealloc = (destructor)chip_dealloc,
    .tp_methods = chip_methods,
    .tp_getset = chip_getset,
};

static PyObject *char_set(PyObject *module, PyObject *unused)
{
    (void)module;
    (void)unused;
    return PyUnicode_FromString(request_char_set());
}

static PyObject *frames(PyObject *module, PyObject *args, PyObject *kwds)
{
    static char *kwlist[] = {"text", "width", NULL};
    const char *text;
    Py_ssize_t len;
    PyObject *width;
    uint8_t w;

    (void)module;
    /* Unlike frame(), width is required here and can be up to every position, since there is no
       pos to subtract. */
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "s#O", kwlist, &text, &len, &width) ||
        !get_u8(width, "width", TOVIX_DIGIT_NUM, &w)) {
        return NULL;
    }
    /* get_u8 accepts 0, and a zero-width marquee has no frames, so 0 is refused separately. */
    if (w == 0U) {
        return PyErr_Format(PyExc_ValueError, "width 0: must be 1 to %u", TOVIX_DIGIT_NUM);
    }
    return PyLong_FromSize_t(tovix_text_frames(text, w));
}

static PyMethodDef module_methods[] = {
    {"frames", FN(frames), KW,
     "frames(text, width)\n--\n\nHow many frames a marquee of text has in width positions: "
     "one a position past the field's width, or 1."},
    {"char_set", char_set, METH_NOARGS,
     "char_set()\n--\n\nThe characters the display shows, as the driver's table has them."},
    {NULL, NULL, 0, NULL}};

/* A size of -1 means the module keeps its state in C globals (write_type, bus_error_type) and does
   not support sub-interpreters. */
static struct PyModuleDef module_def = {PyModuleDef_HEAD_INIT,
                                        "tovix._tovix",
                                        "The C driver and its Linux and recording layers.",
                                        -1,
                                        module_methods,
                                        NULL,
                                        NULL,
                                        NULL,
                                        NULL};

PyMODINIT_FUNC PyInit__tovix(void)
{
    PyObject *types;
    PyObject *m;

    /* The type must be ready before it is added to the module or any Chip is made. */
    if (PyType_Ready(&chip_type) < 0) {
        return NULL;
    }
    /* Write and BusError are defined in Python, in tovix._types, which is imported before the
       module object exists. */
    types = PyImport_ImportModule("tovix._types");
    if (types == NULL) {
        return NULL;
    }
    /* The references are kept for as long as the process runs; write_of and bus_error use them
       without further checks. */
    write_type = PyObject_GetAttrString(types, "Write");
    bus_error_type = PyObject_GetAttrString(types, "BusError");
    Py_DECREF(types);
    if (write_type == NULL || bus_error_type == NULL) {
        return NULL;
    }
    /* write_of makes Write objects with tp_alloc and PyTuple_SET_ITEM, which works only for a
       tuple subclass. */
    if (!PyType_Check(write_type) || !PyType_IsSubtype((PyTypeObject *)write_type, &PyTuple_Type)) {
        PyErr_SetString(PyExc_TypeError, "tovix._types.Write must be a tuple type");
        return NULL;
    }
    m = PyModule_Create(&module_def);
    if (m == NULL) {
        return NULL;
    }
    /* PyModule_AddObject steals the reference only when it succeeds, so a reference is taken first
       and given back on failure. */
    Py_INCREF(&chip_type);
    /* The constants let Python code check positions and addresses, and the version string is in
       PEP 440 form, matching tovix.__version__. */
    if (PyModule_AddObject(m, "Chip", (PyObject *)&chip_type) < 0 ||
        PyModule_AddIntConstant(m, "POSITIONS", TOVIX_DIGIT_NUM) < 0 ||
        PyModule_AddIntConstant(m, "ADDRESS_MIN", TOVIX_ADDR_MIN) < 0 ||
        PyModule_AddIntConstant(m, "ADDRESS_MAX", TOVIX_ADDR_MAX) < 0 ||
        PyModule_AddStringConstant(m, "VERSION", TOVIX_VERSION_PEP440) < 0) {
        /* Both the extra type reference and the half-built module are released, and the import
           fails with the error that is pending. */
        Py_DECREF(&chip_type);
        Py_DECREF(m);
        return NULL;
    }
    return m;
}
