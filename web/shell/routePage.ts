import {
  currentAccessKey,
  inNativeApp,
  isCloudMode,
  keyRole,
  outputKinds,
  roomIdOfPath,
  type OutputKind,
} from "../sync/page/rooms";

export type PageRoute =
  | { page: "control" }
  | { page: "output"; kind: OutputKind }
  | { page: "remote" }
  | { page: "follow" }
  | { page: "cloud"; denied: boolean };

export type RouteEnvironment = {
  cloud: boolean;
  nativeApp: boolean;
  /** Role of the page's access key; only asked for in cloud mode. */
  accessRole: () => ReturnType<typeof keyRole>;
};

const OUTPUT_PATH = /^\/output\/([A-Za-z0-9_-]+)$/;

export function routePage(
  location: { pathname: string },
  env: RouteEnvironment = {
    cloud: isCloudMode(),
    nativeApp: inNativeApp(),
    accessRole: () => keyRole(currentAccessKey()),
  },
): PageRoute {
  const roomId = roomIdOfPath(location.pathname, env.cloud);
  if (env.cloud && !roomId) return { page: "cloud", denied: false };

  let path = location.pathname;
  if (roomId) path = path.slice(`/r/${roomId}`.length);
  path = path.replace(/\/+$/, "") || "/";

  const output = OUTPUT_PATH.exec(path);
  if (output && (outputKinds as readonly string[]).includes(output[1])) {
    return { page: "output", kind: output[1] as OutputKind };
  }
  if (path === "/remote") return { page: "remote" };
  if (path === "/stage") return { page: "output", kind: "stage" };
  if (path === "/follow") return { page: "follow" };
  if (env.nativeApp) return { page: "remote" };
  if (env.cloud && env.accessRole() !== "control") return { page: "cloud", denied: true };
  return { page: "control" };
}
