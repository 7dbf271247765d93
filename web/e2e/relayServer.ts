// Starts the real relay server binary on a free loopback port for a browser test.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, dirname, join, resolve } from "node:path";

const ROOT = resolve(import.meta.dirname, "..", "..");
export const SERVER_BIN =
  process.env.TAVELUNE_SERVER_BIN ??
  join(process.env.TAVELUNE_BUILD_DIR ?? join(ROOT, "build"), "server", "tavelunelive-server");
export const STATIC_DIR = process.env.TAVELUNE_STATIC_DIR ?? join(ROOT, "web", "dist");
/** Vite's manifest of that build, which the build keeps beside it (vite.config.ts). */
export const BUILD_MANIFEST = join(
  dirname(STATIC_DIR),
  `${basename(STATIC_DIR)}-meta`,
  "manifest.json",
);

const START_TIMEOUT_MS = 10_000;

export type RelayServer = {
  port: number;
  base: string;
  dataDir: string;
  process: ChildProcess;
  stop: () => Promise<void>;
};

export type RelayOptions = { port?: number; dataDir?: string; extraArgs?: string[] };

/** Starts `tavelunelive-server --port 0` (or the given port) and waits for its start-up line. */
export async function startRelay(options: RelayOptions = {}): Promise<RelayServer> {
  if (!existsSync(SERVER_BIN)) throw new Error(`relay server binary not found: ${SERVER_BIN}`);
  const dataDir = options.dataDir ?? mkdtempSync(join(tmpdir(), "tavelune-e2e-"));
  const ownData = options.dataDir === undefined;
  const child = spawn(
    SERVER_BIN,
    [
      "--port",
      String(options.port ?? 0),
      "--bind",
      "127.0.0.1",
      "--static",
      STATIC_DIR,
      "--data",
      dataDir,
      ...(options.extraArgs ?? []),
    ],
    { stdio: ["ignore", "pipe", "pipe"] },
  );
  const port = await new Promise<number>((resolvePort, reject) => {
    let out = "";
    const timer = setTimeout(
      () => reject(new Error(`relay did not start: ${out}`)),
      START_TIMEOUT_MS,
    );
    child.stdout!.on("data", (chunk: Buffer) => {
      out += chunk.toString();
      const m = /listening on port (\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolvePort(Number(m[1]));
      }
    });
    child.stderr!.on("data", (chunk: Buffer) => (out += chunk.toString()));
    child.on("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`relay exited with ${code}: ${out}`));
    });
  });
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) {
      const exited = new Promise((r) => child.once("exit", r));
      child.kill("SIGTERM");
      await exited;
    }
    if (ownData) rmSync(dataDir, { recursive: true, force: true });
  };
  return { port, base: `http://127.0.0.1:${port}`, dataDir, process: child, stop };
}
