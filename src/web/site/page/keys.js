  // ---- Keys ------------------------------------------------------------------------------
  // Every key is the game's (the arrows move, any other key swishes during a game), but those
  // of the menu bar and of an open dialog; the page never scrolls under them.
  function keyDown(event) {
    tabbing = false;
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
    if (top && event.timeStamp < (top.shownAt || 0)) {
      event.preventDefault();  // pressed before the box was on show: not the box's to take
      return;
    }
    if (top) {
      dialogKey(event, top);
      return;
    }
    if (event.key === "Tab") {
      passOnTab(event);
      return;
    }
    if (event.key === "Alt") {
      altDown(event);
      return;
    }
    if (menuBar.selected >= 0 || menuBar.open >= 0) {
      menuBarKey(event);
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

  // Alt let go alone selects the File title (keyUp); during a game its press is played first.
  function altDown(event) {
    if (!event.repeat) {
      menuBar.altAlone = true;
    }
    if (menuBar.selected < 0 && menuBar.open < 0) {
      gameKey(event);
    }
    event.preventDefault();
  }

  // While a title is selected or a menu is open the keys are the menu bar's; F10 leaves it.
  function menuBarKey(event) {
    if (event.key === "F10" && !event.repeat) {
      leaveMenuBar();
      event.preventDefault();
      return;
    }
    menuKey(event);
  }

  // Tab and Shift+Tab are the browser's: they leave the game, to the browser's own controls, and
  // come back to it. An open menu closes first, its focus back on the board.
  let tabbing = false;
  function passOnTab(event) {
    if (menuBar.open >= 0) {
      leaveMenuBar();
      event.preventDefault();
      return;
    }
    menuBar.selected = -1;
    showTitles();
    tabbing = true;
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
