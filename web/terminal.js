// The page's terminal: runs a program, compiled for WASI, in an xterm.js
// terminal that edits a line as Linux's does in its usual (canonical) mode
// with IUTF8 set. It echoes what is typed, a control character as ^X: an
// arrow key shows ^[[D and its bytes go in the line, so that an answer that
// the program cannot read shows why. Backspace erases one character,
// whatever its size, Ctrl-U the line and Ctrl-W a word; Enter sends the
// line, Ctrl-D sends it without one (at a line's start, the end of input),
// and Ctrl-C stops the program, whose status is then 130 as a shell's.
// Escape types nothing: then Tab or Shift-Tab leaves the terminal, where
// Tab alone is typed. The program waits for a line, and a long output for
// the screen, through binaryen's asyncify: the program unwinds out of the
// call, and once the wait is over rewinds into it. PROGRAMS, each program's
// file in base64, stands before this script. The WASI layer is these few
// calls, all that the programs import.
"use strict";

// The scrollback is bounded so that a long output keeps a phone's memory:
// 10,000 rows of 80 cells are some 10 MB.
const SCROLLBACK = 10000;
const terminal = new Terminal({ convertEol: true, scrollback: SCROLLBACK, screenReaderMode: true });
const fit = new FitAddon.FitAddon();
terminal.loadAddon(fit);
const box = document.getElementById("terminal");
terminal.open(box);
new ResizeObserver(() => fit.fit()).observe(box); // the columns follow the box, and the rows reflow
window.terminal = terminal; // for the curious, and the browser test
const status = document.getElementById("status");
const again = document.getElementById("again");
const STOPPED = 130; // a shell's status for a program that Ctrl-C stopped

const SUCCESS = 0, BADF = 8, SPIPE = 70, CHARACTER_DEVICE = 2;
const NORMAL = 0, UNWINDING = 1, REWINDING = 2;
const SCREENFUL = 1 << 16; // the output that may wait for the screen
class Exit { constructor(code) { this.code = code; } }

let input = [];  // the lines sent, as bytes; an empty one is an end of input
let line = [];   // the line being typed, one character an item
let wake = null; // ends the program's wait
let running = null;
let leaving = false; // Escape was pressed: Tab leaves the terminal

// The cells that a character takes on the screen, as xterm.js's default
// (Unicode 6) widths give them; a control character shows as ^X.
const WIDE = /[\u1100-\u115f\u2329\u232a\u2e80-\u303e\u3040-\ua4cf\uac00-\ud7a3\uf900-\ufaff\ufe10-\ufe19\ufe30-\ufe6f\uff00-\uff60\uffe0-\uffe6\u{20000}-\u{2fffd}\u{30000}-\u{3fffd}]/u;
const cells = char => char < " " ? 2 : /\p{M}/u.test(char) ? 0 : WIDE.test(char) ? 2 : 1;
// \b at a row's start goes back over a wrapped row: reverse wraparound.
const REVERSE_WRAP = "\x1b[?45h", HIDE_CURSOR = "\x1b[?25l";

function erase(count) {
  for (const char of line.splice(line.length - count).reverse()) terminal.write("\b \b".repeat(char.cells));
}
// A word as Linux's Ctrl-W takes it: letters, digits and _, and the blanks after it.
function wordLength() {
  let length = line.length;
  while (length && !/\w/.test(line[length - 1].char)) length--;
  while (length && /\w/.test(line[length - 1].char)) length--;
  return line.length - length;
}

const text = () => line.map(({ char }) => char).join("");

// Each key as Linux takes it; a touch keyboard's Enter may come as \n (Ctrl-J), which ends a line too.
function key(data) {
  if (!running) return;
  let column = terminal.buffer.active.cursorX; // for a tab's width
  for (const char of data) {
    if (char === "\r" || char === "\n") { terminal.write("\r\n"); send(text() + "\n"); }
    else if (char === "\x04") send(text());
    else if (char === "\x7f") erase(Math.min(1, line.length));
    else if (char === "\x15") erase(line.length);
    else if (char === "\x17") erase(wordLength());
    else if (char === "\x03") { terminal.write("^C\r\n"); stop(STOPPED); }
    else {
      const width = char === "\t" ? 8 - column % 8 : cells(char);
      line.push({ char, cells: width });
      terminal.write(char < " " && char !== "\t" ? "^" + String.fromCharCode(char.charCodeAt(0) + 64) : char);
      column = (column + width) % terminal.cols;
    }
  }
}
terminal.onData(key);
// In screen reader mode, xterm.js takes no text from an input event, the only
// way that an emoji picker types: the page takes it, as xterm.js does out of
// that mode, where no key is down.
let keyDown = false;
terminal.textarea.addEventListener("input", event => {
  if (terminal.options.screenReaderMode && event.inputType === "insertText" && event.data && !keyDown) key(event.data);
});
const MODIFIERS = new Set(["Shift", "Control", "Alt", "Meta"]);
terminal.attachCustomKeyEventHandler(event => {
  keyDown = event.type !== "keyup";
  if (event.key === "Escape") {
    leaving ||= event.type === "keydown";
    return false;
  }
  if (event.key === "Tab" && leaving) return leaving = false; // the browser moves the focus
  if (event.type === "keydown" && !MODIFIERS.has(event.key)) leaving = false;
  return true;
});

function stop(code = null) {
  running.stopped = true;
  running.code = code;
  wake?.();
}

function send(text) {
  input.push(new TextEncoder().encode(text));
  line = [];
  wake?.();
}

// A screen reader's copy of the rows is redrawn at each line scrolled, which
// would take a long output five times as long and a gigabyte: it rests from
// the first wait for the screen until the program reads or ends.
function readable(on) {
  if (terminal.options.screenReaderMode !== on) terminal.options.screenReaderMode = on;
}

// The screen once all that was written to it is drawn.
const drawn = () => new Promise(resolve => terminal.write("", resolve));

async function run(name, state) {
  const bytes = Uint8Array.from(atob(PROGRAMS[name]), c => c.charCodeAt(0));
  let exports, memory, data, waiting, queued = 0;
  const view = () => new DataView(memory.buffer);
  // Ends a rewind, as the first statement of each call that may wait:
  // true where the call resumes after its wait.
  function rewound() {
    if (exports.asyncify_get_state() !== REWINDING) return false;
    exports.asyncify_stop_rewind();
    return true;
  }
  const standard = fd => fd === 0 || fd === 1 || fd === 2;
  function wait(promise) {
    waiting = promise;
    exports.asyncify_start_unwind(data);
  }
  // Each (pointer, length) of an iovec array, as byte arrays on memory.
  const buffers = (iovs, count) => Array.from({ length: count }, (_, i) =>
    new Uint8Array(memory.buffer, view().getUint32(iovs + 8 * i, true), view().getUint32(iovs + 8 * i + 4, true)));
  const wasi = {
    fd_read(fd, iovs, count, read) {
      const resuming = rewound();
      if (fd !== 0) return BADF;
      if (!resuming && !input.length) {
        readable(true);
        wait(new Promise(resolve => wake = resolve));
        return SUCCESS;
      }
      let taken = 0; // a read takes at most one line, as a terminal's does
      for (const buffer of buffers(iovs, count)) {
        const part = input[0].subarray(0, buffer.length);
        buffer.set(part);
        input[0] = input[0].subarray(part.length);
        taken += part.length;
        if (!input[0].length) break;
      }
      if (!input[0].length) input.shift();
      view().setUint32(read, taken, true);
      return SUCCESS;
    },
    fd_write(fd, iovs, count, written) {
      const resuming = rewound();
      if (fd !== 1 && fd !== 2) return BADF;
      if (!resuming && queued > SCREENFUL) {
        queued = 0;
        readable(false);
        wait(drawn());
        return SUCCESS;
      }
      let total = 0;
      for (const buffer of buffers(iovs, count)) {
        terminal.write(buffer.slice());
        total += buffer.length;
      }
      queued += total;
      view().setUint32(written, total, true);
      return SUCCESS;
    },
    fd_fdstat_get(fd, stat) { // a terminal: no seeking
      if (!standard(fd)) return BADF;
      new Uint8Array(memory.buffer, stat, 24).fill(0);
      view().setUint8(stat, CHARACTER_DEVICE);
      return SUCCESS;
    },
    fd_seek: fd => standard(fd) ? SPIPE : BADF,
    fd_close: () => SUCCESS,
    proc_exit(code) { throw new Exit(code); },
  };
  const { instance } = await WebAssembly.instantiate(bytes, { wasi_snapshot_preview1: wasi });
  exports = instance.exports;
  memory = exports.memory;
  // Where asyncify saves the stack while the program waits: in its own data.
  data = exports.asyncify_data();
  for (;;) {
    try {
      exports._start();
    } catch (error) {
      if (error instanceof Exit) return error.code;
      throw error;
    }
    if (exports.asyncify_get_state() === NORMAL) return 0;
    exports.asyncify_stop_unwind();
    await waiting;
    wake = null;
    if (state.stopped) return state.code;
    exports.asyncify_start_rewind(data);
  }
}

// Dim, on a screen with no cursor: what the terminal is for, or that it is done.
const notice = text => terminal.write(`${HIDE_CURSOR}\x1b[2m${text}\x1b[m`);

let choices = 0; // the latest choice wins; one program runs at a time
async function choose() {
  const name = location.hash.slice(1);
  if (!Object.hasOwn(PROGRAMS, name)) return;
  const choice = ++choices;
  while (running) {
    const previous = running;
    stop();
    await previous.ended;
    if (choice !== choices) return;
  }
  terminal.write(`\x1bc${REVERSE_WRAP}`); // a reset, in turn after what was written
  terminal.focus();
  input = [];
  line = [];
  status.textContent = `${name} is running.`;
  const current = running = { stopped: false };
  again.hidden = false;
  current.ended = run(name, current).then(async code => {
    await drawn(); // the last output, before the end is told or the next run's screen
    readable(true);
    return code === null ? "" // another program's turn
      : code === STOPPED ? `${name} was stopped by Ctrl-C: exit status ${code}.`
      : `${name} ended with exit status ${code}.`;
  }, error => `${name} failed: ${error}`).then(told => {
    running = null;
    if (!told) return;
    status.textContent = told;
    notice(`${terminal.buffer.active.cursorX ? "\r\n" : ""}[${name} has ended. Run it again, or choose another program.]`);
  });
}

// The buttons for keys that a touch keyboard lacks; each leaves the focus in the terminal.
for (const [id, data] of [["end", "\x04"], ["stop", "\x03"]]) {
  document.getElementById(id).onclick = () => { key(data); terminal.focus(); };
}
again.onclick = choose;
// A click on the running program's link runs it again, as a click on another's runs that.
for (const link of document.querySelectorAll("a[href^='#']")) {
  link.addEventListener("click", () => { if (link.hash === location.hash) choose(); });
}
window.onhashchange = choose;
// The browser keeps Ctrl-W, which would close the page: it asks first while a program runs.
window.addEventListener("beforeunload", event => { if (running) event.preventDefault(); });
notice("Choose a program above: it runs here.");
choose();
