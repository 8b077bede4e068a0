  // ---- Drawing ---------------------------------------------------------------------------
  // The game lays the board out at scale: the device pixel ratio times the zoom that fits the
  // game window to a narrow screen. The page draws what it is told in device pixels, so every
  // line and tile edge is crisp at any scale.
  let ratio = window.devicePixelRatio || 1;
  let zoom = 1;
  let scale = ratio;
  let gridRuns = [];
  let gridSize = [0, 0];
  const tiles = [];

  // A figure in device pixels as CSS pixels of the (zoomed) game window.
  function cssOf(devicePixels) {
    return devicePixels / scale + "px";
  }

  function drawGrid() {
    const canvas = byId("grid");
    const [width, height] = gridSize;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = cssOf(width);
      canvas.style.height = cssOf(height);
    }
    const context = canvas.getContext("2d");
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = GRID_COLOUR;
    for (const run of gridRuns) {
      context.fillRect(run[0], run[1], run[2], run[3]);
    }
  }

  // ---- The window's scale ----------------------------------------------------------------
  // On a screen narrower than FIT_BELOW CSS pixels (a phone) the game window is zoomed to fill
  // its width less a margin, as far as its height allows; on a wider one it keeps its designed
  // size, at the device's pixels, and the browser's zoom works as ever. A dialog zooms as far
  // as the game window, or as far as it fits the width.
  const FIT_BELOW = 600;
  const MARGIN = 8;
  const DESK_TOP = 16;
  let windowAt = [0, 0];

  // An element's size at zoom 1, in CSS pixels.
  function designedSize(element) {
    const saved = element.style.zoom;
    element.style.zoom = "1";
    const box = element.getBoundingClientRect();
    element.style.zoom = saved;
    return [box.width, box.height];
  }

  // The zoom that fits a box of that designed size to the screen, at a whole number of device
  // pixels to its CSS pixel, so that every edge of it stays on a device pixel (a dialog, with
  // no canvas to match, to 1/64).
  function fitting(sizeOf, top, step = ratio, [roomWidth, roomHeight] = roomSize()) {
    if (roomWidth >= FIT_BELOW) {
      return 1;
    }
    const [width, height] = sizeOf();
    if (width === 0) {
      return 1;
    }
    const across = (roomWidth - 2 * MARGIN) / width;
    const down = (roomHeight - top - MARGIN) / height;
    return Math.max(1, Math.floor(Math.min(across, down) * step) / step);
  }

  // The page's room, in CSS pixels.
  function roomSize() {
    const room = document.documentElement;
    return [room.clientWidth, room.clientHeight];
  }

  function zoomOf(element) {
    return Number(element.style.zoom) || 1;
  }

  // The game window's designed size, from its client area's as the game placed it.
  function windowSize() {
    const client = byId("client").style;
    return [parseFloat(client.width) + 2 * FRAME_LINE,
      parseFloat(client.height) + 2 * FRAME_LINE + MENU_BAR];
  }

  // The game window zoomed for the screen and placed with its client area on a whole device
  // pixel; laid out again by the game when its scale changed (true then). Gliding tiles glide on.
  // Unmeasured, the place is worked out (in the room measured before the window showed), so that
  // the first frame waits for no extra layout.
  function layOutWindow(measured = true, room = roomSize()) {
    const frame = byId("window");
    ratio = window.devicePixelRatio || 1;
    zoom = fitting(windowSize, DESK_TOP, ratio, room);
    frame.style.zoom = String(zoom);
    const changed = scale !== ratio * zoom;
    scale = ratio * zoom;
    placeWindow(room[0]);
    if (measured) {
      alignWindow();
    }
    if (changed && started) {
      Module._tavlora_redraw();
    }
    for (const open of dialogs) {
      zoomDialog(open.element);
      keepInRoom(open.element);
    }
    return changed && started;
  }

  // Left and top of a zoomed element, given in the page's CSS pixels.
  function moveTo(element, left, top) {
    const z = zoomOf(element);
    element.style.left = left / z + "px";
    element.style.top = top / z + "px";
  }

  // How far a place in CSS pixels is from the next whole device pixel.
  function offDevice(at) {
    return Math.round(at * ratio) / ratio - at;
  }

  // In the middle of the page, its client area on a whole device pixel as the sum says.
  function placeWindow(room) {
    const [width] = windowSize();
    const left = Math.max(MARGIN, Math.floor((room - width * zoom) / 2));
    const clientLeft = left + FRAME_LINE * zoom;
    const clientTop = DESK_TOP + (FRAME_LINE + MENU_BAR) * zoom;
    windowAt = [left + offDevice(clientLeft), DESK_TOP + offDevice(clientTop)];
    moveTo(byId("window"), windowAt[0], windowAt[1]);
  }

  // Where the sum was off (a frame line drawn thinner than its device pixels), the client area
  // as measured moved onto whole device pixels.
  function alignWindow() {
    const client = byId("client").getBoundingClientRect();
    const x = offDevice(client.left), y = offDevice(client.top);
    if (Math.abs(x) > 0.001 || Math.abs(y) > 0.001) {
      windowAt = [windowAt[0] + x, windowAt[1] + y];
      moveTo(byId("window"), windowAt[0], windowAt[1]);
    }
  }

  function watchRatio() {
    const query = matchMedia("(resolution: " + ratio + "dppx)");
    query.addEventListener("change", () => {
      layOutWindow();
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
