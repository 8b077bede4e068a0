  // ---- Dialogs ---------------------------------------------------------------------------
  // Modal, one over the other: the topmost has the keys; closing one gives the focus back to
  // what had it before.
  const dialogs = [];

  function openDialog(element, focus, placed) {
    const before = document.activeElement;
    dialogs.push({ element, before, placed });
    element.hidden = false;
    zoomDialog(element);
    if (!placed) {
      centre(element);
    }
    element.style.zIndex = String(10 + 2 * dialogs.length);
    const overlay = byId("overlay");
    overlay.hidden = false;
    overlay.style.zIndex = String(9 + 2 * dialogs.length);
    showModal();
    (focus || element).focus();
  }

  function zoomDialog(element) {
    element.style.zoom = String(Math.min(zoom, fitting(() => designedSize(element), MARGIN, 64)));
  }

  // The platform's default place for a box: the middle of the page, a third down, on whole
  // pixels; measured where it has the whole width, so that it is not narrowed by its place.
  function centre(element) {
    moveTo(element, 0, 0);
    const box = element.getBoundingClientRect();
    const room = document.documentElement;
    moveTo(element, Math.max(0, Math.floor((room.clientWidth - box.width) / 2)),
      Math.max(0, Math.floor((room.clientHeight - box.height) / 3)));
  }

  // After a rotation or a resize: a box in the middle stays there, the others inside the page.
  function keepInRoom(element) {
    const open = dialogs.find((dialog) => dialog.element === element);
    if (!open.placed) {
      centre(element);
      return;
    }
    const box = element.getBoundingClientRect();
    const room = document.documentElement;
    moveTo(element, Math.max(0, Math.min(box.left, room.clientWidth - box.width)),
      Math.max(0, Math.min(box.top, room.clientHeight - box.height)));
  }

  // While a dialog is open it is all there is: the rest of the page is inert (out of reach of
  // Tab, the pointer and screen readers) and never scrolls under it.
  function showModal() {
    const top = topDialog();
    for (const child of document.body.children) {
      child.inert = top !== null && child !== top;
    }
    document.documentElement.classList.toggle("modal", top !== null);
  }

  function closeDialog(element) {
    const at = dialogs.findIndex((open) => open.element === element);
    if (at < 0) {
      return;
    }
    const [open] = dialogs.splice(at, 1);
    element.hidden = true;
    showModal();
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
