export * from './operations';
export * from './events';
export * from './browser';
export * from './types';
export { setBridgeTransport, type BridgeTransport } from './transport';
