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
    context.fillStyle = "#000";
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
  function fitting(element, top, step = ratio) {
    const room = document.documentElement;
    if (room.clientWidth >= FIT_BELOW) {
      return 1;  // not measured: a wide screen's first frame waits for no extra layout
    }
    const [width, height] = designedSize(element);
    if (width === 0) {
      return 1;
    }
    const across = (room.clientWidth - 2 * MARGIN) / width;
    const down = (room.clientHeight - top - MARGIN) / height;
    return Math.max(1, Math.floor(Math.min(across, down) * step) / step);
  }

  function zoomOf(element) {
    return Number(element.style.zoom) || 1;
  }

  // The game window zoomed for the screen and placed with its client area on a whole device
  // pixel; laid out again by the game when its scale changed (true then). Gliding tiles glide on.
  function layOutWindow() {
    const frame = byId("window");
    ratio = window.devicePixelRatio || 1;
    zoom = fitting(frame, DESK_TOP);
    frame.style.zoom = String(zoom);
    const changed = scale !== ratio * zoom;
    scale = ratio * zoom;
    placeWindow();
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

  function placeWindow() {
    const frame = byId("window");
    const desk = byId("desk");
    const width = frame.getBoundingClientRect().width;
    const left = Math.max(MARGIN, Math.floor((desk.clientWidth - width) / 2));
    moveTo(frame, left, DESK_TOP);
    const client = byId("client").getBoundingClientRect();
    const offsetX = Math.round(client.left * ratio) / ratio - client.left;
    const offsetY = Math.round(client.top * ratio) / ratio - client.top;
    moveTo(frame, left + offsetX, DESK_TOP + offsetY);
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
