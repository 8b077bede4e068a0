  // ---- The table's storage ---------------------------------------------------------------
  // The table lives in the tab's file system at TABLE_FOLDER, which IndexedDB mirrors. The
  // table file code locks it with flock (here a Web Lock of its path, across every tab of the
  // game), reads IndexedDB anew once it holds the lock, and puts its writes into IndexedDB with
  // fsync before it goes on.
  const storage = {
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
      const stream = Module.FS.getStream(fd);
      if (!stream) {
        return ERRORS.invalid;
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
          return ERRORS.again;
        }
        if (release === undefined) {
          return ERRORS.io;
        }
        this.held.set(fd, release);
      }
      try {
        await this.syncFromStore();  // what other tabs wrote
      } catch (error) {
        this.release(fd);
        return ERRORS.io;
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
          return ERRORS.exists;
        }
        FS.writeFile(to, FS.readFile(from));
        FS.chmod(to, FS.stat(from).mode & 0o7777);
        return 0;
      } catch (error) {
        return error.errno || ERRORS.io;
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
          const folder = TABLE_PATH.slice(0, TABLE_PATH.lastIndexOf("/"));
          if (!FS.analyzePath(folder).exists) {
            FS.mkdir(folder);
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
