  // ---- The page itself -------------------------------------------------------------------
  function buildBoard() {
    const board = byId("board");
    for (let tile = 1; tile <= TILE_COUNT; ++tile) {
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

  // The page's events, wired in this order.
  function wire() {
    wireKeys();
    wireBoard();
    wireMenuBar();
    wireFocus();
    wireTable();
    wirePage();
  }

  function wireKeys() {
    document.addEventListener("keydown", keyDown);
    document.addEventListener("keyup", keyUp);
    window.addEventListener("blur", () => {
      menuBar.altAlone = false;
    });
  }

  function wireBoard() {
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
  }

  function wireMenuBar() {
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
      title.addEventListener("focus", () => {
        if (menuBar.open < 0 && menuBar.selected !== i) {
          menuBar.selected = i;
          showTitles();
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
  }

  function wireFocus() {
    // A press anywhere else leaves the menu bar, and nothing on the page takes the focus away.
    document.addEventListener("pointerdown", (event) => {
      menuBar.altAlone = false;
      tabbing = false;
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
        if (!tabbing && document.hasFocus() && (!document.activeElement ||
            document.activeElement === document.body)) {
          homeOfFocus().focus();
        }
      }, 0);
    });
  }

  function wireTable() {
    byId("tableOk").addEventListener("click", () => tableAction(TABLE_CLOSE));
    byId("tableClose").addEventListener("click", () => tableAction(TABLE_CLOSE));
    byId("save").addEventListener("click", () => tableAction(TABLE_SAVE));
    byId("load").addEventListener("click", () => byId("loadFile").click());
    byId("loadFile").addEventListener("change", (event) => {
      const file = event.target.files[0];
      event.target.value = "";
      if (!file) {
        return;
      }
      byId("load").focus();  // where the focus goes back after what the file brings
      answer.fileName = file.name;
      answer.file = file;
      tableAction(TABLE_LOAD);
    });
  }

  function wirePage() {
    byId("playAgain").addEventListener("click", () => location.reload());
    window.addEventListener("resize", () => {
      if (started) {
        layOutWindow();
      }
    });
    watchRatio();
  }

  // The shipped table fetched at once, beside the game's own download.
  const seedBytes = fetch("highscores/highscores.dat").then(
    (response) => (response.ok
      ? response.arrayBuffer().then((bytes) => new Uint8Array(bytes)) : new Uint8Array(0)),
    () => new Uint8Array(0));  // the game has the shipped table built in

  // The game starts at once and its table's storage is made ready beside it: the game needs the
  // table only for High Scores and a finish, so the player's first moves wait their turn until
  // the storage is ready, and none is lost.
  async function start() {
    const seed = await seedBytes;
    running = true;
    const storageReady = storage.prepare(seed);
    Module.ccall("tavlora_start", null, ["array", "number"], [seed, seed.length]);
    started = true;
    const room = roomAtLoad;
    byId("window").hidden = false;
    if (!layOutWindow(false, room)) {
      Module._tavlora_redraw();
    }
    // The board ready: its cells named, drawn, taking keys (the page's, wherever the focus is).
    // The focus is given in the first frame, before it is painted, so that the page's style is
    // worked out once for it.
    requestAnimationFrame(() => {
      performance.mark("tavlora-playable");
      byId("board").focus({ preventScroll: true });
      setTimeout(() => {
        alignWindow();
        afterStart();
      }, 0);
    });
    await storageReady.catch((error) =>
      console.warn("tavlora: the page's storage is not to be had", error));
    running = false;
    const next = waiting.shift();
    if (next) {
      next();
    }
  }

  window.Module = {
    onRuntimeInitialized() {
      start().catch((error) => console.error("tavlora: the game did not start", error));
    },
    onAbort(what) {
      console.error("tavlora: the game stopped", what);
    },
  };

  // What the board's first frame need not wait for: the swish, and the offline copy.
  function afterStart() {
    loadSound();
    if ("serviceWorker" in navigator) {
      navigator.serviceWorker.register("sw.js").catch((error) =>
        console.warn("tavlora: no offline copy", error));
    }
  }

  // Run deferred, before the game's script: the document is all there. Its room is measured
  // now, while the game downloads, so that the board's first frame lays the page out only once.
  buildBoard();
  wire();
  let roomAtLoad = roomSize();
  window.addEventListener("resize", () => {
    roomAtLoad = roomSize();
  });
})();
