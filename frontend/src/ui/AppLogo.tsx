/** The application's mark and name. */
export function AppLogo({ className }: { className?: string }) {
  return (
    <div className={['app-logo', className].filter(Boolean).join(' ')} aria-label="Mathloom">
      <svg width="32" height="32" viewBox="0 0 32 32" aria-hidden="true">
        <rect x="1" y="1" width="30" height="30" rx="7" fill="#3b5bdb" />
        <path d="M8 23 L12 9 L16 19 L20 9 L24 23" fill="none" stroke="#fff" strokeWidth="2.5" strokeLinejoin="round" />
      </svg>
      <span className="app-logo-name">Mathloom</span>
    </div>
  );
}
