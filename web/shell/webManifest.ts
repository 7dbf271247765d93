// The installable-app manifest, emitted as /manifest.webmanifest by the build.
export const webManifest = {
  name: "TaveluneLive",
  short_name: "TaveluneLive",
  description: "Présentation, projection scénique et streaming nouvelle génération",
  start_url: "/",
  scope: "/",
  display: "standalone" as const,
  background_color: "#0B0D12",
  theme_color: "#0B0D12",
  lang: "fr",
  icons: [
    { src: "/icons/icon-192.png", sizes: "192x192", type: "image/png" },
    { src: "/icons/icon-512.png", sizes: "512x512", type: "image/png" },
    { src: "/icons/icon-512.png", sizes: "512x512", type: "image/png", purpose: "maskable" },
    { src: "/icon.svg", sizes: "any", type: "image/svg+xml" },
  ],
  shortcuts: [
    { name: "Télécommande", url: "/remote" },
    { name: "Retour scène", url: "/output/stage" },
  ],
};
