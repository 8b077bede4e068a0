// Tavlora's page: what the game in WebAssembly (tavlora.js, tavlora.wasm) draws and asks, shown
// in this document; the player's keys, clicks, taps and the menus passed on to it; the clock's
// seconds, the display's frames, the sound, the dialogs and the table's storage in IndexedDB.
// The game decides everything: the page knows no rule of it.
"use strict";

(function () {
  const TABLE_FOLDER = "/tavlora";
  const TABLE_PATH = TABLE_FOLDER + "/highscores/highscores.dat";
  const LOCK_PREFIX = "tavlora table ";
  // The keys the game knows: the arrows, as its calls number them; any other key is 0.
  const ARROWS = { ArrowLeft: 1, ArrowUp: 2, ArrowRight: 3, ArrowDown: 4 };
  // What the sound can do, in the game's numbers (game::SwishReadiness).
  const READY = 0, NO_SOUND_FILE = 1, NOT_A_SOUND = 2, NO_PLAYER = 3, NO_DEVICE = 4;

  const byId = (id) => document.getElementById(id);
  const texts = {};
  let started = false;
  let closed = false;

  // ---- The game's calls ------------------------------------------------------------------
  // A call that may open a dialog or wait for the table runs as an asynchronous one; while it
  // is under way the player's next moves wait their turn (none is lost, none overtakes), and
  // while a dialog is open the dialog has the keys.
  let running = false;
  const waiting = [];

  function play(name, ...args) {
    inTurn(() => {
      running = true;
      Module.ccall(name, null, args.map(() => "number"), args, { async: true })
        .catch((error) => console.error("tavlora: " + name + " failed", error))
        .finally(() => {
          running = false;
          const next = waiting.shift();
          if (next) {
            next();
          }
        });
    });
  }

  // Runs what the player asked for now, or once the game's call under way is over.
  function inTurn(action) {
    if (!started || closed) {
      return;
    }
    if (running) {
      if (dialogs.length === 0) {
        waiting.push(action);
      }
      return;
    }
    action();
  }

  // ---- The table's storage ---------------------------------------------------------------
  // The table lives in the tab's file system at TABLE_FOLDER, which IndexedDB mirrors. The
  // table file code locks it with flock (here a Web Lock of its path, across every tab of the
  // game), reads IndexedDB anew once it holds the lock, and puts its writes into IndexedDB with
  // fsync before it goes on.
  const storage = {
    errorNumbers: { again: 6, exists: 20, io: 29, invalid: 28 },
    held: new Map(),  // file descriptor -> what lets its lock go

    syncFromStore() {
      return new Promise((resolve, reject) =>
        Module.FS.syncfs(true, (error) => (error ? reject(error) : resolve())));
    },
    syncToStore() {
      return new Promise((resolve, reject) =>
        Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
    },

    async flock(fd, operation) {
      const LOCK_EX = 2, LOCK_NB = 4, LOCK_UN = 8;
      const stream = Module.FS.getStream(fd);
      if (!stream) {
        return this.errorNumbers.invalid;
      }
      this.release(fd);  // let go of what it held: unlocked, or asked for anew in another mode
      if (operation & LOCK_UN) {
        return 0;
      }
      if (navigator.locks) {
        const options = { mode: operation & LOCK_EX ? "exclusive" : "shared" };
        if (operation & LOCK_NB) {
          options.ifAvailable = true;
        }
        const release = await new Promise((resolve) => {
          navigator.locks
            .request(LOCK_PREFIX + stream.path, options, (lock) => {
              if (!lock) {
                resolve(null);  // held by another tab
                return undefined;
              }
              return new Promise((letGo) => resolve(letGo));
            })
            .catch(() => resolve(undefined));
        });
        if (release === null) {
          return this.errorNumbers.again;
        }
        if (release === undefined) {
          return this.errorNumbers.io;
        }
        this.held.set(fd, release);
      }
      try {
        await this.syncFromStore();  // what other tabs wrote
      } catch (error) {
        this.release(fd);
        return this.errorNumbers.io;
      }
      return 0;
    },

    release(fd) {
      const release = this.held.get(fd);
      if (release) {
        this.held.delete(fd);
        release();
      }
    },

    // A link, which the file system has not: the file copied to the new name, which must be free.
    link(from, to) {
      const FS = Module.FS;
      try {
        if (FS.analyzePath(to).exists) {
          return this.errorNumbers.exists;
        }
        FS.writeFile(to, FS.readFile(from));
        FS.chmod(to, FS.stat(from).mode & 0o7777);
        return 0;
      } catch (error) {
        return error.errno || this.errorNumbers.io;
      }
    },

    // The folder mounted and read from IndexedDB, and the table made from seed the first time,
    // under the table's lock, so that two tabs opened together make it once.
    async prepare(seed) {
      const FS = Module.FS;
      FS.mkdir(TABLE_FOLDER);
      FS.mount(FS.filesystems.IDBFS, {}, TABLE_FOLDER);
      // A file's close lets its lock go, as on any system.
      const close = FS.close;
      FS.close = function (stream) {
        storage.release(stream.fd);
        return close.apply(this, arguments);
      };
      const make = async () => {
        await this.syncFromStore();
        if (!FS.analyzePath(TABLE_PATH).exists && seed.length > 0) {
          if (!FS.analyzePath(TABLE_FOLDER + "/highscores").exists) {
            FS.mkdir(TABLE_FOLDER + "/highscores");
          }
          FS.writeFile(TABLE_PATH, seed);
          await this.syncToStore();
        }
      };
      try {
        if (navigator.locks) {
          await navigator.locks.request(LOCK_PREFIX + TABLE_PATH, { mode: "exclusive" }, make);
        } else {
          await make();
        }
      } catch (error) {
        console.warn("tavlora: the page's storage is not to be had", error);
      }
    },
  };

  // ---- Drawing ---------------------------------------------------------------------------
  let ratio = window.devicePixelRatio || 1;
  let gridRuns = [];
  const tiles = [];

  function cssOf(devicePixels) {
    return devicePixels / ratio + "px";
  }

  function drawGrid() {
    const canvas = byId("grid");
    const context = canvas.getContext("2d");
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = "#000";
    for (const run of gridRuns) {
      context.fillRect(run[0], run[1], run[2], run[3]);
    }
  }

  // The canvas holds one pixel for each device pixel of its box, so that every line is crisp.
  function sizeGrid(width, height) {
    const canvas = byId("grid");
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    drawGrid();
  }

  // The game window where its client area starts on a whole device pixel.
  function placeWindow() {
    const frame = byId("window");
    const desk = byId("desk");
    const left = Math.max(8, Math.floor((desk.clientWidth - frame.offsetWidth) / 2));
    frame.style.left = left + "px";
    frame.style.top = "16px";
    const client = byId("client").getBoundingClientRect();
    const offsetX = Math.round(client.left * ratio) / ratio - client.left;
    const offsetY = Math.round(client.top * ratio) / ratio - client.top;
    frame.style.left = left + offsetX + "px";
    frame.style.top = 16 + offsetY + "px";
  }

  function watchRatio() {
    const query = matchMedia("(resolution: " + ratio + "dppx)");
    query.addEventListener("change", () => {
      ratio = window.devicePixelRatio || 1;
      placeWindow();
      if (started) {
        Module._tavlora_redraw();
      }
      watchRatio();
    }, { once: true });
  }

  let frameAsked = false;
  let changedAt = null;  // the key whose change the next frame shows
  function frame() {
    frameAsked = false;
    if (started && Module._tavlora_frame()) {
      startFrames();
    }
    if (changedAt !== null) {
      page.figures.keyToFrame.push(performance.now() - changedAt);
      changedAt = null;
    }
  }
  function startFrames() {
    if (!frameAsked) {
      frameAsked = true;
      requestAnimationFrame(frame);
    }
  }

  // ---- The clock -------------------------------------------------------------------------
  // One tick for each whole second since the clock started, however late the browser lets the
  // page run (a hidden tab's timers are slowed, a frozen one's stopped).
  const clock = { timer: 0, startedAt: 0, given: 0 };
  function catchUp() {
    if (!clock.timer) {
      return;
    }
    const whole = Math.floor((performance.now() - clock.startedAt) / 1000);
    while (clock.timer && clock.given < whole) {
      clock.given += 1;
      Module._tavlora_tick();
    }
    if (clock.timer) {
      // Woken again just after the next whole second.
      clearTimeout(clock.timer);
      const next = clock.startedAt + (clock.given + 1) * 1000 - performance.now();
      clock.timer = setTimeout(catchUp, Math.max(0, next) + 4);
    }
  }
  document.addEventListener("visibilitychange", catchUp);
  document.addEventListener("resume", catchUp);
  window.addEventListener("focus", catchUp);

  // ---- Sound -----------------------------------------------------------------------------
  // The swish decoded once, at load; played once the player's first key or click let the
  // page's sound start, as browsers require; a short beep where it cannot play.
  const sound = { state: "loading", buffer: null, context: null, playing: null };
  function loadSound() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.OfflineAudioContext) {
      sound.state = "none";
      return;
    }
    fetch("sound/swish.wav")
      .then((response) => {
        if (!response.ok) {
          sound.state = "missing";
          return null;
        }
        return response.arrayBuffer().then((bytes) =>
          new OfflineAudioContext(1, 1, 44100).decodeAudioData(bytes).then(
            (buffer) => {
              sound.buffer = buffer;
              sound.state = "ready";
            },
            () => {
              sound.state = "undecodable";
            }));
      })
      .catch(() => {
        sound.state = "missing";
      });
  }
  function soundGesture() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      return;
    }
    if (!sound.context) {
      try {
        sound.context = new Context();
      } catch (error) {
        sound.state = "none";
        return;
      }
    }
    if (sound.context.state === "suspended") {
      sound.context.resume().catch(() => {});
    }
  }
  function beep() {
    const context = sound.context;
    if (!context) {
      return;
    }
    const tone = context.createOscillator();
    const volume = context.createGain();
    tone.type = "square";
    tone.frequency.value = 880;
    volume.gain.value = 0.05;
    tone.connect(volume).connect(context.destination);
    tone.start();
    tone.stop(context.currentTime + 0.06);
  }

  // ---- Dialogs ---------------------------------------------------------------------------
  // Modal, one over the other: the topmost has the keys; closing one gives the focus back to
  // what had it before.
  const dialogs = [];

  function openDialog(element, focus, placed) {
    const before = document.activeElement;
    dialogs.push({ element, before });
    element.hidden = false;
    if (!placed) {
      // The platform's default place for a box: the middle of the page, on whole pixels.
      const room = document.documentElement;
      element.style.left = Math.max(0, Math.floor((room.clientWidth - element.offsetWidth) / 2)) + "px";
      element.style.top = Math.max(0, Math.floor((room.clientHeight - element.offsetHeight) / 3)) + "px";
    }
    element.style.zIndex = String(10 + 2 * dialogs.length);
    const overlay = byId("overlay");
    overlay.hidden = false;
    overlay.style.zIndex = String(9 + 2 * dialogs.length);
    (focus || element).focus();
  }

  function closeDialog(element) {
    const at = dialogs.findIndex((open) => open.element === element);
    if (at < 0) {
      return;
    }
    const [open] = dialogs.splice(at, 1);
    element.hidden = true;
    const overlay = byId("overlay");
    if (dialogs.length === 0) {
      overlay.hidden = true;
    } else {
      overlay.style.zIndex = String(9 + 2 * dialogs.length);
    }
    const back = open.before && document.contains(open.before) ? open.before : null;
    (back || homeOfFocus()).focus();
  }

  function topDialog() {
    return dialogs.length ? dialogs[dialogs.length - 1].element : null;
  }

  // Where the focus belongs when nothing else has it.
  function homeOfFocus() {
    const top = topDialog();
    if (top) {
      return top.querySelector("[data-default]") || top;
    }
    if (closed) {
      return byId("playAgain");
    }
    return byId("board");
  }

  function focusables(element) {
    return Array.from(element.querySelectorAll("button, input, [tabindex]")).filter(
      (control) => !control.hidden && !control.disabled && control.tabIndex >= 0 &&
        control.offsetParent !== null);
  }

  // Tab and Shift+Tab go round the dialog's controls; Return presses the default button and
  // Escape the one that cancels.
  function dialogKey(event, element) {
    if (event.key === "Tab") {
      const controls = focusables(element);
      if (controls.length) {
        const at = controls.indexOf(document.activeElement);
        const step = event.shiftKey ? -1 : 1;
        controls[(at + step + controls.length) % controls.length].focus();
      }
      event.preventDefault();
    } else if (event.key === "Escape") {
      const cancel = element.querySelector("[data-cancel]");
      if (cancel) {
        cancel.click();
      }
      event.preventDefault();
    } else if (event.key === "Enter") {
      const focused = document.activeElement;
      const pressed = focused && focused.tagName === "BUTTON" && element.contains(focused)
        ? focused : element.querySelector("[data-default]");
      if (pressed) {
        pressed.click();
      }
      event.preventDefault();
    } else if (event.key === "F10" || event.key === "Alt") {
      event.preventDefault();  // not the browser's menus
    }
  }

  function messageBox(text, buttons, role) {
    const box = byId("messageBox");
    box.setAttribute("role", role);
    byId("messageText").textContent = text;
    const row = byId("messageButtons");
    row.textContent = "";
    return new Promise((resolve) => {
      let first = null;
      for (const [key, answer, isDefault, isCancel] of buttons) {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = texts[key];
        if (isDefault) {
          button.dataset.default = "";
          first = button;
        }
        if (isCancel) {
          button.dataset.cancel = "";
        }
        button.addEventListener("click", () => {
          closeDialog(box);
          resolve(answer);
        });
        row.appendChild(button);
      }
      byId("messageClose").onclick = () => {
        closeDialog(box);
        resolve(buttons[buttons.length - 1][1]);
      };
      openDialog(box, first);
    });
  }

  // ---- The table window ------------------------------------------------------------------
  const table = { actions: [], waiting: null };
  function tableAction(action) {
    if (table.waiting) {
      const resolve = table.waiting;
      table.waiting = null;
      resolve(action);
    } else {
      table.actions.push(action);
    }
  }

  // ---- The menu bar ----------------------------------------------------------------------
  // As the desktop game's: F10 or Alt pressed and let go alone selects File; Left and Right
  // move between the titles, Down or Return opens, the arrows move in a menu, Return chooses,
  // Escape closes the menu and leaves the menu bar (so do F10 and Alt again). The mouse and
  // touch open a menu with a press on its title.
  const menuBar = { selected: -1, open: -1, altAlone: false };
  const titles = () => [byId("fileTitle"), byId("helpTitle")];
  const menus = () => [byId("fileMenu"), byId("helpMenu")];
  const itemsOf = (menu) => Array.from(menu.querySelectorAll("[role=menuitem]"));

  function showTitles() {
    titles().forEach((title, i) => {
      const on = i === menuBar.selected || i === menuBar.open;
      title.classList.toggle("on", on);
      title.setAttribute("aria-expanded", String(i === menuBar.open));
      title.tabIndex = i === Math.max(menuBar.selected, menuBar.open, 0) ? 0 : -1;
    });
  }

  function selectTitle(i) {
    closeMenu();
    menuBar.selected = i;
    showTitles();
    titles()[i].focus();
  }

  function openMenu(i, item) {
    closeMenu();
    menuBar.selected = -1;
    menuBar.open = i;
    const menu = menus()[i];
    const title = titles()[i];
    menu.style.left = title.offsetLeft + "px";
    menu.hidden = false;
    showTitles();
    const items = itemsOf(menu);
    items[(item + items.length) % items.length].focus();
  }

  function closeMenu() {
    if (menuBar.open >= 0) {
      menus()[menuBar.open].hidden = true;
      menuBar.open = -1;
    }
  }

  function leaveMenuBar() {
    const inMenuBar = menuBar.open >= 0 || menuBar.selected >= 0;
    closeMenu();
    menuBar.selected = -1;
    showTitles();
    if (inMenuBar && dialogs.length === 0) {
      homeOfFocus().focus();
    }
  }

  function choose(command) {
    leaveMenuBar();
    switch (command) {
      case "newGame":
        play("tavlora_new_game");
        break;
      case "highScores":
        play("tavlora_high_scores");
        break;
      case "overview":
        play("tavlora_overview");
        break;
      case "exit":
        inTurn(exitGame);
        break;
    }
  }

  // File > Exit: a page cannot close its own window. The game ends as the desktop program does
  // (the clock stops, nothing is recorded, no key does anything) and the page says it is
  // closed; Play again starts afresh, as the program started anew.
  function exitGame() {
    closed = true;
    page.stopClock();
    waiting.length = 0;
    byId("window").hidden = true;
    byId("closed").hidden = false;
    byId("playAgain").focus();
  }

  function menuKey(event) {
    const key = event.key;
    if (menuBar.open >= 0) {
      const items = itemsOf(menus()[menuBar.open]);
      const at = items.indexOf(document.activeElement);
      if (key === "ArrowDown" || key === "ArrowUp") {
        const step = key === "ArrowDown" ? 1 : -1;
        items[(at + step + items.length) % items.length].focus();
      } else if (key === "ArrowLeft" || key === "ArrowRight") {
        const count = titles().length;
        openMenu((menuBar.open + (key === "ArrowRight" ? 1 : -1) + count) % count, 0);
      } else if (key === "Enter" || key === " ") {
        if (at >= 0) {
          choose(items[at].dataset.command);
        }
      } else if (key === "Escape" || key === "F10" || key === "Tab") {
        leaveMenuBar();
      } else if (key === "Home" || key === "End") {
        items[key === "Home" ? 0 : items.length - 1].focus();
      }
      event.preventDefault();
      return;
    }
    // A title selected, no menu open.
    if (key === "ArrowLeft" || key === "ArrowRight") {
      const count = titles().length;
      selectTitle((menuBar.selected + (key === "ArrowRight" ? 1 : -1) + count) % count);
    } else if (key === "ArrowDown" || key === "Enter" || key === " ") {
      openMenu(menuBar.selected, 0);
    } else if (key === "ArrowUp") {
      openMenu(menuBar.selected, -1);
    } else if (key === "Escape" || key === "F10" || key === "Tab") {
      leaveMenuBar();
    }
    event.preventDefault();
  }

  // ---- Keys ------------------------------------------------------------------------------
  // Every key is the game's (the arrows move, any other key swishes during a game), but those
  // of the menu bar and of an open dialog; the page never scrolls under them.
  function keyDown(event) {
    if (event.key !== "Alt") {
      menuBar.altAlone = false;
    }
    if (!started) {
      return;
    }
    soundGesture();
    if (closed) {
      return;
    }
    const top = topDialog();
    if (top) {
      dialogKey(event, top);
      return;
    }
    if (event.key === "Alt") {
      if (!event.repeat) {
        menuBar.altAlone = true;
      }
      if (menuBar.selected < 0 && menuBar.open < 0) {
        gameKey(event);
      }
      event.preventDefault();
      return;
    }
    if (menuBar.selected >= 0 || menuBar.open >= 0) {
      if (event.key === "F10" && !event.repeat) {
        leaveMenuBar();
        event.preventDefault();
        return;
      }
      menuKey(event);
      return;
    }
    gameKey(event);
    if (event.key === "F10" && !event.repeat) {
      selectTitle(0);  // during a game the key was played first
    }
    // Browser shortcuts with Ctrl or the system key, and the function keys but F10, stay the
    // browser's; everything else is the game's alone.
    const browsers = event.ctrlKey || event.metaKey || (/^F\d+$/.test(event.key) && event.key !== "F10");
    if (!browsers) {
      event.preventDefault();
    }
  }

  function gameKey(event) {
    changedAt = event.timeStamp;
    play("tavlora_key", ARROWS[event.key] || 0);
  }

  function keyUp(event) {
    if (event.key === "Alt" && menuBar.altAlone && started && !closed && !topDialog()) {
      menuBar.altAlone = false;
      if (menuBar.selected >= 0 || menuBar.open >= 0) {
        leaveMenuBar();
      } else {
        selectTitle(0);
      }
      event.preventDefault();
    }
  }

  // ---- The page's own calls from the game ------------------------------------------------
  const answer = { name: "", fileName: "", file: null };
  const encoder = new TextEncoder();

  const page = {
    storage,
    figures: { keyToFrame: [], swishes: 0, beeps: 0 },

    setText(key, text) {
      texts[key] = text;
      for (const element of document.querySelectorAll('[data-text="' + key + '"]')) {
        element.textContent = text;
      }
      if (key === "title") {
        document.title = text;
        byId("window").setAttribute("aria-label", text);
      } else if (key === "board") {
        byId("board").setAttribute("aria-label", text);
      } else if (key === "emptyCellDescription") {
        byId("emptyCell").setAttribute("aria-description", text);
      } else if (/^place(Name|Time)\d$/.test(key)) {
        byId(key).setAttribute("aria-label", text);
      } else if (/^tile\d+$/.test(key)) {
        byId(key).textContent = text;
      }
    },
    placeElement(id, left, top, width, height) {
      const style = byId(id).style;
      style.left = left + "px";
      style.top = top + "px";
      style.width = width + "px";
      style.height = height + "px";
    },
    showStatus(text) {
      byId("status").textContent = text;
    },
    showTime(text) {
      byId("time").textContent = text;
    },
    devicePixelRatio() {
      return ratio;
    },
    grid(runs) {
      gridRuns = runs;
      drawGrid();
    },
    sizeTiles(size) {
      for (const element of [...tiles.slice(1), byId("emptyCell")]) {
        element.style.width = cssOf(size);
        element.style.height = cssOf(size);
      }
    },
    placeTile(tile, left, top) {
      const element = tiles[tile];
      element.style.left = cssOf(left);
      element.style.top = cssOf(top);
    },
    nameTile(tile, name) {
      tiles[tile].setAttribute("aria-label", name);
    },
    nameEmptyCell(name, left, top) {
      const cell = byId("emptyCell");
      cell.setAttribute("aria-label", name);
      cell.style.left = cssOf(left);
      cell.style.top = cssOf(top);
    },
    describeBoard(description) {
      byId("board").setAttribute("aria-description", description);
    },
    arrangeRows(byCell) {
      const onCell = byCell.split(",").map(Number);
      for (let row = 0; row < 4; ++row) {
        const owned = onCell.slice(row * 4, row * 4 + 4).map((tile) =>
          tile === 0 ? "emptyCell" : "tile" + tile);
        byId("row" + (row + 1)).setAttribute("aria-owns", owned.join(" "));
      }
    },
    announce(text) {
      // Said anew even when it is the same text as before.
      const live = byId("moves");
      live.textContent = "";
      live.textContent = text;
    },
    startFrames,
    startClock() {
      clock.startedAt = performance.now();
      clock.given = 0;
      clearTimeout(clock.timer);
      clock.timer = setTimeout(catchUp, 1004);
    },
    stopClock() {
      clearTimeout(clock.timer);
      clock.timer = 0;
    },
    swishReadiness() {
      switch (sound.state) {
        case "none":
          return NO_PLAYER;
        case "missing":
          return NO_SOUND_FILE;
        case "undecodable":
          return NOT_A_SOUND;
        case "ready":
          return sound.context && sound.context.state !== "closed" ? READY : NO_DEVICE;
        default:
          return NO_DEVICE;  // still decoding: looked for again at the next swish
      }
    },
    scheduleSwishPlay() {
      setTimeout(() => Module._tavlora_play_swish(), 0);
    },
    playSwish(withSound) {
      if (withSound && sound.buffer && sound.context) {
        if (sound.playing) {
          try {
            sound.playing.stop();  // a new swish ends the one still playing
          } catch (error) {
            // it had ended
          }
        }
        const source = sound.context.createBufferSource();
        source.buffer = sound.buffer;
        source.connect(sound.context.destination);
        source.start();
        sound.playing = source;
        page.figures.swishes += 1;
      } else {
        beep();
        page.figures.beeps += 1;
      }
    },
    room() {
      const client = byId("client").getBoundingClientRect();
      return {
        clientLeft: client.left, clientTop: client.top,
        width: document.documentElement.clientWidth, height: document.documentElement.clientHeight,
      };
    },
    tableFrame() {
      const box = byId("tableWindow");
      const wasHidden = box.hidden;
      box.style.visibility = "hidden";
      box.hidden = false;
      const whole = box.getBoundingClientRect();
      const client = byId("tableClient").getBoundingClientRect();
      box.hidden = wasHidden;
      box.style.visibility = "";
      return {
        left: whole.left - client.left, top: whole.top - client.top,
        width: whole.width, height: whole.height,
      };
    },
    showMessage(text, problem) {
      byId("messageIcon").hidden = !problem;
      return messageBox(text, [["ok", true, true, true]], problem ? "alertdialog" : "dialog");
    },
    askRetry(text) {
      byId("messageIcon").hidden = false;
      return messageBox(text, [["retry", true, true, false], ["cancel", false, false, true]],
        "alertdialog");
    },
    askName() {
      const box = byId("nameBox");
      const field = byId("nameField");
      field.value = texts.nameDefault;
      return new Promise((resolve) => {
        const done = (confirmed) => {
          answer.name = field.value;
          closeDialog(box);
          resolve(confirmed ? 1 : 0);
        };
        byId("nameOk").onclick = () => done(true);
        byId("nameCancel").onclick = () => done(false);
        byId("nameClose").onclick = () => done(false);
        openDialog(box, field);
        field.select();  // "anonymous" selected, to be typed over
      });
    },
    answerBytes(which) {
      return encoder.encode(which === 1 ? answer.fileName : answer.name);
    },
    // The file chosen to load: its size, and no more of its bytes than the game asks for.
    loadedSize() {
      return answer.file ? answer.file.size : 0;
    },
    async loadedBytes(most) {
      const file = answer.file;
      return file ? new Uint8Array(await file.slice(0, most).arrayBuffer()) : new Uint8Array(0);
    },
    openTable(left, top) {
      const box = byId("tableWindow");
      box.style.left = left + "px";
      box.style.top = top + "px";
      table.actions = [];
      for (let row = 1; row <= 5; ++row) {
        byId("placeName" + row).value = "";
        byId("placeTime" + row).value = "";
      }
      openDialog(box, byId("placeName1"), true);
    },
    showRow(row, name, time) {
      const nameBox = byId("placeName" + row);
      const timeBox = byId("placeTime" + row);
      nameBox.value = name;
      timeBox.value = time;
      nameBox.setSelectionRange(0, 0);
      timeBox.setSelectionRange(0, 0);
    },
    waitForTable() {
      return new Promise((resolve) => {
        if (table.actions.length) {
          resolve(table.actions.shift());
        } else {
          table.waiting = resolve;
        }
      });
    },
    closeTable() {
      table.waiting = null;
      table.actions = [];
      closeDialog(byId("tableWindow"));
    },
    download(name, bytes) {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },
  };
  window.tavloraPage = page;

  // ---- The page itself -------------------------------------------------------------------
  function buildBoard() {
    const board = byId("board");
    for (let tile = 1; tile <= 15; ++tile) {
      const element = document.createElement("div");
      element.className = "tile";
      element.id = "tile" + tile;
      element.setAttribute("role", "gridcell");
      element.dataset.tile = String(tile);
      board.appendChild(element);
      tiles[tile] = element;
    }
    board.appendChild(byId("emptyCell"));
  }

  function wire() {
    document.addEventListener("keydown", keyDown);
    document.addEventListener("keyup", keyUp);
    window.addEventListener("blur", () => {
      menuBar.altAlone = false;
    });
    // A press on a tile in the empty cell's row or column slides it; the board keeps the focus.
    byId("board").addEventListener("pointerdown", (event) => {
      soundGesture();
      const tile = event.target.closest(".tile");
      event.preventDefault();
      byId("board").focus();
      if (tile && event.button === 0) {
        changedAt = event.timeStamp;
        play("tavlora_tile_clicked", Number(tile.dataset.tile));
      }
    });
    titles().forEach((title, i) => {
      title.addEventListener("pointerdown", (event) => {
        event.preventDefault();
        soundGesture();
        if (menuBar.open === i) {
          leaveMenuBar();
        } else {
          openMenu(i, 0);
        }
      });
      title.addEventListener("pointerenter", () => {
        if (menuBar.open >= 0 && menuBar.open !== i) {
          openMenu(i, 0);
        }
      });
    });
    for (const menu of menus()) {
      for (const item of itemsOf(menu)) {
        item.addEventListener("pointerdown", (event) => event.preventDefault());
        item.addEventListener("click", () => choose(item.dataset.command));
        item.addEventListener("pointerenter", () => item.focus());
      }
    }
    // A press anywhere else leaves the menu bar, and nothing on the page takes the focus away.
    document.addEventListener("pointerdown", (event) => {
      menuBar.altAlone = false;
      soundGesture();
      if (!event.target.closest("#menubar, .menu")) {
        leaveMenuBar();
      }
      if (event.target === document.documentElement || event.target === document.body ||
          event.target.id === "desk" || event.target.id === "overlay") {
        event.preventDefault();
        homeOfFocus().focus();
      }
    }, true);
    document.addEventListener("focusout", () => {
      setTimeout(() => {
        if (document.hasFocus() && (!document.activeElement ||
            document.activeElement === document.body)) {
          homeOfFocus().focus();
        }
      }, 0);
    });
    byId("tableOk").addEventListener("click", () => tableAction(0));
    byId("tableClose").addEventListener("click", () => tableAction(0));
    byId("save").addEventListener("click", () => tableAction(1));
    byId("load").addEventListener("click", () => byId("loadFile").click());
    byId("loadFile").addEventListener("change", (event) => {
      const file = event.target.files[0];
      event.target.value = "";
      if (!file) {
        return;
      }
      answer.fileName = file.name;
      answer.file = file;
      tableAction(2);
    });
    byId("playAgain").addEventListener("click", () => location.reload());
    window.addEventListener("resize", placeWindow);
    if (window.ResizeObserver) {
      const watch = new ResizeObserver((entries) => {
        const entry = entries[entries.length - 1];
        const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        if (box) {
          sizeGrid(box.inlineSize, box.blockSize);
        } else {
          const rect = entry.contentRect;
          sizeGrid(Math.round(rect.width * ratio), Math.round(rect.height * ratio));
        }
      });
      try {
        watch.observe(byId("grid"), { box: "device-pixel-content-box" });
      } catch (error) {
        watch.observe(byId("grid"));
      }
    } else {
      sizeGrid(Math.round(163 * ratio), Math.round(213 * ratio));
    }
    watchRatio();
  }

  async function start() {
    let seed = new Uint8Array(0);
    try {
      const response = await fetch("highscores/highscores.dat");
      if (response.ok) {
        seed = new Uint8Array(await response.arrayBuffer());
      }
    } catch (error) {
      // the game has the shipped table built in
    }
    await storage.prepare(seed);
    Module.ccall("tavlora_start", null, ["array", "number"], [seed, seed.length]);
    started = true;
    byId("window").hidden = false;
    placeWindow();
    Module._tavlora_redraw();
    byId("board").focus();
    requestAnimationFrame(() => {
      performance.mark("tavlora-playable");
    });
  }

  window.Module = {
    onRuntimeInitialized() {
      start().catch((error) => console.error("tavlora: the game did not start", error));
    },
    onAbort(what) {
      console.error("tavlora: the game stopped", what);
    },
  };

  // Run deferred, before the game's script: the document is all there.
  buildBoard();
  wire();
  loadSound();
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch((error) =>
      console.warn("tavlora: no offline copy", error));
  }
})();
