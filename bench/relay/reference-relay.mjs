// Reference relay for the benchmark: the same /ws protocol written plainly on Node's `ws`
// package, the way a small relay usually is (presence sent on every change, states parsed once
// and forwarded as received). Usage: node reference-relay.mjs PORT
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "..", "..", "web", "package.json"));
const { WebSocketServer } = require("ws");

const MAX_FRAME_BYTES = 1024 * 1024;
const port = Number(process.argv[2] ?? 0);

const wss = new WebSocketServer({
  host: "127.0.0.1",
  port,
  path: "/ws",
  perMessageDeflate: false,
  maxPayload: MAX_FRAME_BYTES,
});

const members = new Set();
const controls = new Set();
let state = null;

const figures = () => ({
  controlConnected: controls.size > 0,
  clients: members.size - controls.size,
});

function sendPresence() {
  const text = JSON.stringify({ type: "presence", ...figures() });
  for (const peer of members) peer.send(text);
}

wss.on("connection", (ws) => {
  let role = null;
  ws.on("message", (data, isBinary) => {
    if (isBinary) return;
    let message;
    try {
      message = JSON.parse(data);
    } catch {
      return;
    }
    if (!message || typeof message !== "object") return;
    if (message.type === "hello" && role === null && typeof message.role === "string") {
      role = message.role;
      members.add(ws);
      if (role === "control") controls.add(ws);
      ws.send(JSON.stringify({ type: "welcome", ...figures(), state }));
      sendPresence();
    } else if (message.type === "state" && role === "control" && message.state) {
      state = message.state;
      for (const peer of members) if (peer !== ws) peer.send(data, { binary: false });
    } else if (message.type === "command" && role !== null) {
      for (const peer of controls) peer.send(data, { binary: false });
    }
  });
  ws.on("close", () => {
    const wasMember = members.delete(ws);
    controls.delete(ws);
    if (wasMember) sendPresence();
  });
  ws.on("error", () => {});
});

wss.on("listening", () => {
  console.log(`reference relay listening on port ${wss.address().port}`);
});
