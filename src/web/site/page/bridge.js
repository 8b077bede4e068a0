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
        byId("menubar").setAttribute("aria-label", text);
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
      return scale;
    },
    grid(runs, width, height) {
      gridRuns = runs;
      gridSize = [width, height];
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
    placeEmptyCell(left, top) {
      const cell = byId("emptyCell");
      cell.style.left = cssOf(left);
      cell.style.top = cssOf(top);
    },
    nameEmptyCell(name) {
      byId("emptyCell").setAttribute("aria-label", name);
    },
    describeBoard(description) {
      byId("board").setAttribute("aria-description", description);
    },
    arrangeRows(byCell) {
      const onCell = byCell.split(",").map(Number);
      for (let row = 0; row < BOARD_SIDE; ++row) {
        const owned = onCell.slice(row * BOARD_SIDE, (row + 1) * BOARD_SIDE).map((tile) =>
          tile === 0 ? "emptyCell" : "tile" + tile);
        byId("row" + (row + 1)).setAttribute("aria-owns", owned.join(" "));
      }
    },
    announce(text) {
      // Every change of one call of the game said together (a click slides several tiles), and
      // said anew even when it is the same text as before.
      const live = byId("moves");
      if (freshAnnouncement) {
        freshAnnouncement = false;
        live.textContent = "";
      }
      const line = document.createElement("div");
      line.textContent = text;
      live.appendChild(line);
    },
    startFrames,
    startClock() {
      clock.startedAt = performance.now();
      clock.given = 0;
      clearTimeout(clock.timer);
      clock.timer = setTimeout(catchUp, SECOND + 4);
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
      zoomDialog(box);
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
        box.shownAt = performance.now();
      });
    },
    answerBytes(which) {
      return encoder.encode(which === ANSWER_FILE_NAME ? answer.fileName : answer.name);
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
      moveTo(box, left, top);
      table.actions = [];
      for (let row = 1; row <= TABLE_ROWS; ++row) {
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
