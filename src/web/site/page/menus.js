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
